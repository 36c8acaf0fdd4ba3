/*
 * Turns one shot of the Weapon firing cycle into a physical grenade. TryFire in the base class
 * checks the rate and the count and spends one round, then Discharge makes sure a template exists,
 * instantiates it ahead of the eye and gives it a velocity. From there the ThrownGrenade component
 * runs on its own.
 */
#include "platform/fpskit/weapons/GrenadeWeapon.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/ThrownGrenade.h"
#include "platform/fpskit/weapons/WeaponLooks.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace fo::kit {

GrenadeWeapon::GrenadeWeapon() {
    weaponName = "Grenade";
    automatic = false;
    fireRate = 1.0f;
    // The whole stock sits in ammoInMagazine, so magazine size and reserve stay zero.
    // maxReserveAmmo still matters: IsAmmoFull compares the count in hand with it.
    magazineSize = 0;
    ammoInMagazine = 0;
    reserveAmmo = 0;
    maxReserveAmmo = 99;
    spread = 0.0f;
    fireClip = "";
    reloadClip = "";
}

void GrenadeWeapon::SetAmmo(int grenades) {
    ammoInMagazine = std::max(0, grenades);
    ReportAmmo();
}

bool GrenadeWeapon::AddAmmo(int grenades) {
    if (grenades <= 0 || IsAmmoFull()) {
        return false;
    }
    // Clamps to the cap and still reports success: with 98 held, adding 5 gives min(99, 103) = 99.
    SetAmmo(std::min(maxReserveAmmo, ammoInMagazine + grenades));
    return true;
}

void GrenadeWeapon::EnsureTemplate(Engine& engine) {
    if (engine.templates().Find(kTemplateName)) {
        return;
    }
    engine.templates().Add(kTemplateName, [](Engine& e) {
        GameObject* grenade = e.CreateObject(kTemplateName);
        // Off the aim and bullet layers, so it never blocks the player's own shots.
        grenade->SetLayer(Layer::kIgnoreRaycast);
        grenade->AddComponent<SphereCollider>()->SetRadius(0.08f);
        grenade->AddComponent<Rigidbody>()->SetMass(0.4f);
        grenade->AddComponent<ThrownGrenade>();
        AddGrenadeLook(*grenade);
        return grenade;
    });
}

void GrenadeWeapon::Discharge() {
    EnsureTemplate(engine());
    const glm::vec3 aim = AimDirection();
    const glm::vec3 start = AimOrigin() + aim * 0.7f;
    GameObject* grenade = engine().Instantiate(kTemplateName, start, transform().Rotation());
    if (!grenade) {
        return;
    }
    if (auto* fuse = grenade->GetComponent<ThrownGrenade>()) {
        Player* player = owner();
        // Setting this after Instantiate is early enough, since the thrower is read only when the
        // grenade explodes.
        fuse->thrower = player ? &player->gameObject() : &gameObject();
    }
    if (auto* body = grenade->GetComponent<Rigidbody>()) {
        // A level aim gives 14 forward and 3 up, which makes the throw an arc.
        body->SetVelocity(aim * throwSpeed + glm::vec3(0.0f, throwLift, 0.0f));
    }
}

}  // namespace fo::kit
