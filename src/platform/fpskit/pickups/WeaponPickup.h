#pragma once
// A weapon lying in the level, by its weapon number (entry of the inventory's order). Used by
// the player (tag "Usable", enabled):
//   not owned: the weapon becomes owned and current, "Weapon_<n>" = 1 and
//              "SlectedWeaponIndex" = n are saved, the ammunition is added, the pickup goes;
//   owned, ammunition not full: the ammunition is topped up and the pickup goes;
//   owned and full: only the full sound plays; the pickup stays.
// Every use raises KitEvents::weaponPickupUsed; lastResult() tells which case it was.

#include "platform/fpskit/pickups/Pickup.h"

#include <string>

namespace fo::kit {

class WeaponPickup : public Pickup {
public:
    enum class Result { None, Added, ToppedUp, Full };

    int weaponNumber = 1;
    int ammo = 30;  // reserve rounds it carries
    std::string pickupClip = "Pickup";
    std::string fullClip = "Acknowledge";

    bool Use(Player& player) override;
    Result lastResult() const { return lastResult_; }
    // The pickup has been taken and is going away.
    bool taken() const { return taken_; }

    std::string TypeName() const override { return "WeaponPickup"; }

private:
    void Play(const std::string& clipName) const;
    void Take();

    Result lastResult_ = Result::None;
    bool taken_ = false;
};

}  // namespace fo::kit
