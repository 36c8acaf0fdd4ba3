#pragma once
// One weapon of an aircraft, on its muzzle object: each shot launches a projectile from the
// muzzle along its forward axis, at most one per `fireInterval` seconds of game time, while
// ammunition lasts. The projectile is the template `projectileTemplate` when set (it should
// carry a FlightProjectile), otherwise a small built-in round.

#include "platform/engine/Component.h"

#include <string>

namespace fo::flight {

class WeaponLauncher : public Component {
public:
    std::string weaponName = "Gun";
    std::string projectileTemplate;
    float fireInterval = 0.1f;
    int ammo = -1;  // -1: never runs out
    float projectileSpeed = 200.0f;
    float projectileLifetime = 3.0f;
    float damage = 10.0f;

    // True when a projectile left; false while reloading the interval or out of ammunition.
    bool Shoot();
    int shotsFired() const { return shotsFired_; }
    bool Ready() const;

    std::string TypeName() const override { return "WeaponLauncher"; }

private:
    void Launch();

    int shotsFired_ = 0;
    double nextShotTime_ = 0.0;
};

}  // namespace fo::flight
