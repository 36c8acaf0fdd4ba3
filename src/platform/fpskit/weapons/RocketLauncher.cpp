/*
 * Fires rockets whose ammunition lives outside the weapon: HasRound and SpendRound go to
 * ammoSupply, while TryFire in the base class keeps the rate and the order of calls. Discharge
 * then builds the rocket object from scratch and hands it its speed, blast values and shooter.
 */
#include "platform/fpskit/weapons/RocketLauncher.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/Rocket.h"
#include "platform/fpskit/weapons/WeaponLooks.h"

namespace fo::kit {

RocketLauncher::RocketLauncher() {
    weaponName = "RPG";
    automatic = false;
    fireRate = 1.0f;
    magazineSize = 0;
    ammoInMagazine = 0;
    reserveAmmo = 0;
    maxReserveAmmo = 0;
    spread = 0.0f;
    fireClip = "ExplosionSmall";
}

void RocketLauncher::SpendRound() {
    // A refusal is only logged; TryFire carries on to Discharge and the rocket still flies.
    if (!ammoSupply.takeOne()) {
        Log::Warning("RocketLauncher: the supply refused a grenade it had counted");
    }
}

void RocketLauncher::OnEmpty() {
    // Replaces the base class's reload attempt. A bound supply that has merely run out stays
    // silent.
    if (!ammoSupply.bound()) {
        Log::Warning("RocketLauncher: no ammunition supply is bound; it has no rockets");
    }
}

void RocketLauncher::Discharge() {
    const glm::vec3 aim = AimDirection();
    GameObject* object = engine().CreateObject("Rocket");
    object->SetLayer(Layer::kIgnoreRaycast);
    object->transform().SetPosition(AimOrigin() + aim * 0.8f);
    object->transform().SetRotation(Transform::LookRotation(aim));
    AddRocketLook(*object);
    auto* rocket = object->AddComponent<Rocket>();
    // The Rocket default flies along world +Z, so the aim has to be written in here. Blast force
    // and hit mask keep the Rocket defaults.
    rocket->velocity = aim * rocketSpeed;
    rocket->blastRadius = blastRadius;
    rocket->blastDamage = blastDamage;
    rocket->sourceName = weaponName;
    Player* player = owner();
    rocket->shooter = player ? &player->gameObject() : &gameObject();
    PlayClip(fireClip);
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->rocketLaunched.Invoke();
    }
}

}  // namespace fo::kit
