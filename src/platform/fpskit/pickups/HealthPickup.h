#pragma once
// A first-aid box. Taken by the use action, or on touch (a trigger entry by the player) when
// pickOnTouch is set: it heals the player by healAmount, or at full health heals nothing, and
// either way raises KitEvents::healthPickupTaken(healed) and goes away (at full health the game
// stores a health box instead).

#include "platform/fpskit/pickups/Pickup.h"

#include <string>

namespace fo::kit {

class HealthPickup : public Pickup {
public:
    float healAmount = 25.0f;
    bool pickOnTouch = true;
    std::string pickupClip = "Pickup";

    bool Use(Player& player) override;
    void OnTriggerEnter(Collider& other) override;
    bool taken() const { return taken_; }

    std::string TypeName() const override { return "HealthPickup"; }

private:
    bool taken_ = false;
};

}  // namespace fo::kit
