#pragma once
// The hand grenade. Its ammunition is a copy of the wallet's grenade count that the game
// refreshes (SetAmmo); each throw spends one from the copy and launches a "Grenade(Clone)"
// object whose ThrownGrenade raises KitEvents::grenadeThrown and explodes after its fuse.
// Thrown grenades are built from the template "Grenade" (the kit registers its own when the
// game has none), so their name is "Grenade(Clone)" as the blast counters expect.

#include "platform/fpskit/weapons/Weapon.h"

namespace fo {

class Engine;

namespace kit {

class GrenadeWeapon : public Weapon {
public:
    static constexpr const char* kTemplateName = "Grenade";

    GrenadeWeapon();

    float throwSpeed = 14.0f;  // along the aim
    float throwLift = 3.0f;    // added upwards

    int ammo() const { return ammoInMagazine; }
    void SetAmmo(int grenades);
    bool AddAmmo(int grenades) override;
    bool IsAmmoFull() const override { return ammoInMagazine >= maxReserveAmmo; }
    int TotalAmmo() const override { return ammoInMagazine; }

    // Registers the kit's grenade template unless one is already registered.
    static void EnsureTemplate(Engine& engine);

    std::string TypeName() const override { return "GrenadeWeapon"; }

protected:
    void Discharge() override;
    void OnEmpty() override {}
    bool CanReload() const override { return false; }
};

}  // namespace kit
}  // namespace fo
