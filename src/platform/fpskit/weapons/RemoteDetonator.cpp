/*
 * Alternates between planting and detonating, with bomb_ as the only state: when it yields no
 * object the next round plants, otherwise that round detonates. HandleInput replaces the gun input
 * with the scene's relay, but TryFire still applies the fire rate and the dead-player check before
 * Discharge runs. At a fireRate of 1, holding the relay therefore plants and then detonates about
 * a second later.
 */
#include "platform/fpskit/weapons/RemoteDetonator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/PlantedCharge.h"
#include "platform/fpskit/weapons/RemoteBomb.h"
#include "platform/fpskit/weapons/RemoteWeaponInput.h"
#include "platform/fpskit/weapons/WeaponLooks.h"
#include "platform/physics/PhysicsWorld.h"

namespace fo::kit {

RemoteDetonator::RemoteDetonator() {
    weaponName = "Remote";
    automatic = true;
    fireRate = 1.0f;
    magazineSize = 0;
    ammoInMagazine = 0;
    reserveAmmo = 0;
    maxReserveAmmo = 0;
    spread = 0.0f;
    fireClip = "BombPlace";
    reloadClip = "";
}

void RemoteDetonator::HandleInput(const PlayerInput& /*input*/) {
    auto* relay = engine().FindObjectOfType<RemoteWeaponInput>();
    if (relay && relay->isFirePressed) {
        TryFire();
    }
}

void RemoteDetonator::Discharge() {
    GameObject* bomb = bomb_.Get();
    if (!bomb) {
        Plant();
        return;
    }
    // Cleared before the bomb goes off, so the next round can plant a new one while this one is
    // still waiting out its delay.
    bomb_.Reset();
    if (auto* remote = bomb->GetComponent<RemoteBomb>()) {
        remote->explode(remote->DetonationDelay());
    } else {
        Log::Warningf("planted object \"{}\" is no remote bomb; nothing detonated", bomb->name());
    }
}

void RemoteDetonator::Plant() {
    Player* player = owner();
    const Transform& body = player ? player->transform() : transform();
    glm::vec3 forward = body.Forward();
    forward.y = 0.0f;
    // A body facing straight up or down leaves almost no horizontal direction, and normalizing a
    // zero vector is undefined, so world +Z stands in.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    glm::vec3 spot = body.Position() + forward * placeDistance;
    if (auto* physics = engine().services().Get<PhysicsWorld>()) {
        const LayerMask ground = ~MaskOf(Layer::kPlayer) & ~MaskOf(Layer::kIgnoreRaycast);
        // The ray starts 1 above the spot and reaches 10 down, so it finds ground up to 9 below
        // the body's position. Without a hit the bomb stays at that position's height.
        if (auto hit = physics->Raycast(spot + glm::vec3(0, 1, 0), {0, -1, 0}, 10.0f, ground)) {
            spot = hit->point;
        }
    }
    GameObject* bomb = nullptr;
    if (engine().templates().Find(bombTemplate)) {
        bomb = engine().Instantiate(bombTemplate, spot, body.Rotation());
    } else {
        bomb = engine().CreateObject("RemoteBomb");
        bomb->transform().SetPosition(spot);
        bomb->AddComponent<PlantedCharge>();
        AddChargeLook(*bomb);
    }
    bomb_ = bomb;
    PlayClip(fireClip);
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->remoteBombPlanted.Invoke(*bomb);
    }
}

}  // namespace fo::kit
