#pragma once
// The player's weapons in their order. Entry 0 is the kit's own first slot; entries 1..11 are
// the shop's weapon numbers (weapon n of the shop is entry n here); entries past 11 are kit
// extras such as the grenade.
//
// At level start (Start) it reads the saved keys: "SlectedWeaponIndex" is the weapon the
// player starts with, and for n = 1..11 "Weapon_n" = 1 makes weapon n owned, 0 not owned, any
// other value keeps the configured ownership. Only owned weapons are selected and cycled to.
//
// Every frame it hands the input to the current weapon, cycles on the select presses, throws
// the grenade on the throw control, and sets the two on-screen fire buttons from "Automatic":
// not 0 hides both; 0 shows the remote-detonator button for the remote detonator and the gun
// button for anything else, hiding the other.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace fo::kit {

class GrenadeWeapon;
class PlayerInput;
class RocketLauncher;
class Weapon;

class WeaponInventory : public Component {
public:
    static constexpr int kShopWeapons = 11;

    std::vector<Ref<Weapon>> weaponOrder;
    // The two fire buttons of the level screen; either may be missing.
    Ref<GameObject> gunFireButton;
    Ref<GameObject> remoteFireButton;

    // -1 before a weapon is selected.
    int currentIndex() const { return current_; }
    Weapon* current() const;
    Weapon* WeaponAt(int index) const;
    // The first grenade weapon in the order, or null (the game's grenade counter feeds it).
    GrenadeWeapon* grenadeWeapon() const;
    // The first rocket launcher in the order, or null (the game binds its ammunition).
    RocketLauncher* rocketLauncher() const;
    // The entry with this weapon name, or -1.
    int IndexOf(const std::string& weaponName) const;
    // Owned weapons: the carried ones.
    int CarriedCount() const;

    // Makes the entry current (it must be owned); false for an unknown or unowned entry.
    bool Select(int index);
    // The on-screen weapon buttons: selects the entry unless it is already current, then sets
    // the fire buttons.
    void ChangeWeapon(int index);
    // To the next / previous owned entry, wrapping; false when no other weapon is owned.
    bool SelectNext();
    bool SelectPrevious();
    // Owns (or disowns) an entry; disowning the current weapon moves on to another.
    void SetOwned(int index, bool owned);

    // Keeps the current weapon firing for `seconds` of game time whatever the input says
    // (the automation's `fire SECONDS`); 0 stops it.
    void FireFor(double seconds);
    bool firingOnCommand() const;

    // Reads the saved weapon keys (Start does this once).
    void LoadFromStore();
    void UpdateFireButtons();

    std::string TypeName() const override { return "WeaponInventory"; }

protected:
    void Start() override;
    void Update() override;

private:
    // The next owned entry after `from` in the step's direction (from -1: the first).
    bool Cycle(int from, int step);
    void ThrowGrenade();

    int current_ = -1;
    bool grenadeWasHeld_ = false;
    double fireUntil_ = -1.0;
};

}  // namespace fo::kit
