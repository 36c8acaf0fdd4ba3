#pragma once
// The aircraft's weapons: an ordered list of launchers with one current weapon. The pilot
// fires the current one (LaunchWeapon, every frame the fire control is held) and steps to
// the next (SwitchWeapon). When the scene lists none, the launchers below this object are
// taken in tree order when it wakes, or before its first frame if it had none then.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace fo::flight {

class WeaponLauncher;

class WeaponController : public Component {
public:
    std::vector<Ref<WeaponLauncher>> weapons;
    int currentWeapon = 0;

    // True when the current weapon fired.
    bool LaunchWeapon();
    // The next weapon, wrapping round; nothing without weapons.
    void SwitchWeapon();
    WeaponLauncher* Current() const;

    std::string TypeName() const override { return "WeaponController"; }

protected:
    void Awake() override { GatherWeapons(); }
    void Start() override { GatherWeapons(); }

private:
    void GatherWeapons();
};

}  // namespace fo::flight
