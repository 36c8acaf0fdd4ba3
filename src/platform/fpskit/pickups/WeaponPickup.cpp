/*
 * Lets the player take a weapon from the level or draw ammunition from it. Use finds the matching
 * inventory entry, chooses between granting the weapon, topping it up and reporting it full, and
 * then tells the kit's listeners. Take marks the pickup as spent, so its ammunition is handed out
 * once.
 */
#include "platform/fpskit/pickups/WeaponPickup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/pickups/PickupSound.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/store/KeyValueStore.h"

#include <fmt/format.h>

namespace fo::kit {

bool WeaponPickup::Use(Player& player) {
    if (!IsActiveAndEnabled() || taken_) {
        return false;
    }
    WeaponInventory* inventory = player.inventory();
    Weapon* weapon = inventory ? inventory->WeaponAt(weaponNumber) : nullptr;
    if (!weapon) {
        Log::Warningf("weapon pickup \"{}\": the player has no weapon {}", gameObject().name(),
                      weaponNumber);
        return false;
    }
    // For a new weapon AddAmmo's result is ignored: the pickup goes even if no round fitted.
    if (!weapon->owned) {
        weapon->owned = true;
        weapon->AddAmmo(ammo);
        inventory->Select(weaponNumber);
        // Without a store the weapon is still granted, but nothing is saved here. Weapon number 3
        // writes "Weapon_3" = 1 and the selected index 3.
        if (auto* store = engine().services().Get<KeyValueStore>()) {
            StoreTransaction transaction(*store);  // owned and equipped together
            store->SetInt(fmt::format("Weapon_{}", weaponNumber), 1);
            store->SetInt("SlectedWeaponIndex", weaponNumber);
        }
        lastResult_ = Result::Added;
        Take();
    } else if (weapon->AddAmmo(ammo)) {
        lastResult_ = Result::ToppedUp;
        Take();
    } else {
        lastResult_ = Result::Full;
        Play(fullClip);
    }
    // Raised after lastResult_ and taken_ are set, so listeners can read the outcome. A full
    // weapon also counts as a use and returns true.
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->weaponPickupUsed.Invoke(*this);
    }
    return true;
}

void WeaponPickup::Take() {
    taken_ = true;
    Play(pickupClip);
    engine().Destroy(&gameObject());
}

void WeaponPickup::Play(const std::string& clipName) const {
    PlayPickupSound(engine(), clipName, transform().Position());
}

}  // namespace fo::kit
