#pragma once
// The remote detonator ("Remote"): the first round plants a bomb on the ground in front of
// the player, the next one detonates it (the bomb's explode with its own delay), and so on.
// It fires only from the on-screen relay (RemoteWeaponInput::isFirePressed), never from the
// gun fire input, at most once per 1 / fireRate seconds while the relay is held.
// Bombs are built from the template named by bombTemplate; without one the kit plants its
// own PlantedCharge.

#include "platform/engine/Ref.h"
#include "platform/fpskit/weapons/Weapon.h"

namespace fo::kit {

class RemoteDetonator : public Weapon {
public:
    RemoteDetonator();

    std::string bombTemplate = "RemoteBomb";
    float placeDistance = 1.5f;  // ahead of the player, on the ground below that point

    GameObject* plantedBomb() const { return bomb_.Get(); }
    void HandleInput(const PlayerInput& input) override;
    bool AddAmmo(int) override { return false; }
    bool IsAmmoFull() const override { return true; }

    std::string TypeName() const override { return "RemoteDetonator"; }

protected:
    bool HasRound() const override { return true; }
    void SpendRound() override {}
    void Discharge() override;
    bool CanReload() const override { return false; }

private:
    void Plant();
    Ref<GameObject> bomb_;
};

}  // namespace fo::kit
