/*
 * Lets a box be consumed once, either by a direct Use or by OnTriggerEnter, which forwards to Use
 * so both paths share the same guards and effects.
 */
#include "platform/fpskit/pickups/HealthPickup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/pickups/PickupSound.h"
#include "platform/fpskit/player/Player.h"
#include "platform/physics/Collider.h"

namespace fo::kit {

bool HealthPickup::Use(Player& player) {
    if (!IsActiveAndEnabled() || taken_ || player.dead()) {
        return false;
    }
    taken_ = true;
    // Read before Heal changes the hit points, because the event reports whether healing was
    // needed on arrival.
    const bool heal = !player.IsFullHealth();
    if (heal) {
        player.Heal(healAmount);
    }
    PlayPickupSound(engine(), pickupClip, transform().Position());
    engine().Destroy(&gameObject());
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->healthPickupTaken.Invoke(heal);
    }
    return true;
}

void HealthPickup::OnTriggerEnter(Collider& other) {
    if (!pickOnTouch) {
        return;
    }
    // The collider may sit on a child of the player, hence the search through parents.
    if (auto* player = other.gameObject().GetComponentInParent<Player>()) {
        Use(*player);
    }
}

}  // namespace fo::kit
