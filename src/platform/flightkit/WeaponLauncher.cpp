/*
 * Gates each shot by state, ammunition and time, then builds the round and gives it this
 * launcher's values.
 */
#include "platform/flightkit/WeaponLauncher.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/flightkit/FlightProjectile.h"

namespace fo::flight {

bool WeaponLauncher::Ready() const {
    // Any negative ammo passes this test and is never decremented in Shoot; only exactly 0 blocks.
    return IsActiveAndEnabled() && ammo != 0 && engine().time().time >= nextShotTime_;
}

bool WeaponLauncher::Shoot() {
    if (!Ready()) {
        return false;
    }
    // Counted from the actual shot: firing at 1.03 with a 0.1 interval allows the next at 1.13.
    nextShotTime_ = engine().time().time + fireInterval;
    if (ammo > 0) {
        --ammo;
    }
    ++shotsFired_;
    Launch();
    return true;
}

void WeaponLauncher::Launch() {
    const glm::vec3 position = transform().Position();
    const glm::quat rotation = transform().Rotation();
    GameObject* round = nullptr;
    if (!projectileTemplate.empty()) {
        round = engine().Instantiate(projectileTemplate, position, rotation);
    }
    // Also covers a named template that yielded no object.
    if (!round) {
        round = engine().CreateObject(weaponName + " Round");
        round->transform().SetPosition(position);
        round->transform().SetRotation(rotation);
    }
    auto* projectile = round->GetComponent<FlightProjectile>();
    if (!projectile) {
        projectile = round->AddComponent<FlightProjectile>();
    }
    // These overwrite whatever the template carried.
    projectile->speed = projectileSpeed;
    projectile->damage = damage;
    projectile->shooter = Ref<GameObject>(&gameObject());
    engine().Destroy(round, projectileLifetime);
}

}  // namespace fo::flight
