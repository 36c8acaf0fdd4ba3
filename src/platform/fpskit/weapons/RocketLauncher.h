#pragma once
// The rocket launcher ("RPG"): each round is a Rocket flying along the aim. It keeps no
// magazine of its own: its rounds are the game's grenades, drawn through `ammoSupply` (one
// grenade per rocket), so the launcher, the grenade counter and the saves always agree.
// Each launch also raises KitEvents::rocketLaunched.

#include "platform/fpskit/weapons/AmmoSupply.h"
#include "platform/fpskit/weapons/Weapon.h"

namespace fo::kit {

class RocketLauncher : public Weapon {
public:
    RocketLauncher();

    float rocketSpeed = 40.0f;
    float blastRadius = 7.0f;
    float blastDamage = 200.0f;
    // Bound by the game to the wallet's grenades; unbound, the launcher has no rockets.
    AmmoSupply ammoSupply;

    // Rockets come only from the supply: pickups add none.
    bool AddAmmo(int) override { return false; }
    bool IsAmmoFull() const override { return true; }
    int TotalAmmo() const override { return ammoSupply.Count(); }
    int RoundsInHand() const override { return ammoSupply.Count(); }
    int RoundsInReserve() const override { return 0; }

    std::string TypeName() const override { return "RocketLauncher"; }

protected:
    bool HasRound() const override { return ammoSupply.Count() > 0; }
    void SpendRound() override;
    void Discharge() override;
    void OnEmpty() override;
    bool CanReload() const override { return false; }
};

}  // namespace fo::kit
