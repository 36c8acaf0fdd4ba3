/*
 * Keeps the ordered weapons and an index to the current one, and makes sure a switch goes through
 * one place. Start hides every weapon, loads saved ownership and then selects, in that order,
 * because Select refuses unowned entries. Stepping, start-up fallback and disowning share Cycle,
 * which finds an owned entry and passes it to Select. Each frame Update handles switching first,
 * then grenade, reload and fire, and refreshes the buttons last so that they match the weapon now
 * in hand.
 */
#include "platform/fpskit/weapons/WeaponInventory.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/PlayerInput.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/GrenadeWeapon.h"
#include "platform/fpskit/weapons/RemoteDetonator.h"
#include "platform/fpskit/weapons/RocketLauncher.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/store/KeyValueStore.h"

#include <fmt/format.h>

namespace fo::kit {

Weapon* WeaponInventory::current() const {
    return WeaponAt(current_);
}

// An index outside the order gives null, which also covers the -1 that stands for no selection.
Weapon* WeaponInventory::WeaponAt(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) {
        return nullptr;
    }
    return weaponOrder[static_cast<std::size_t>(index)].Get();
}

GrenadeWeapon* WeaponInventory::grenadeWeapon() const {
    for (const auto& entry : weaponOrder) {
        // A dynamic_cast of a null pointer gives null, so empty entries are passed over without a
        // separate test.
        if (auto* grenade = dynamic_cast<GrenadeWeapon*>(entry.Get())) {
            return grenade;
        }
    }
    return nullptr;
}

RocketLauncher* WeaponInventory::rocketLauncher() const {
    for (const auto& entry : weaponOrder) {
        if (auto* launcher = dynamic_cast<RocketLauncher*>(entry.Get())) {
            return launcher;
        }
    }
    return nullptr;
}

int WeaponInventory::IndexOf(const std::string& weaponName) const {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
        if (Weapon* w = WeaponAt(i); w && w->weaponName == weaponName) {
            return i;
        }
    }
    return -1;
}

int WeaponInventory::CarriedCount() const {
    int count = 0;
    for (const auto& entry : weaponOrder) {
        count += (entry && entry->owned) ? 1 : 0;
    }
    return count;
}

bool WeaponInventory::Select(int index) {
    Weapon* next = WeaponAt(index);
    if (!next || !next->owned) {
        return false;
    }
    // The old weapon hears of the change while its object is still active, and is hidden before
    // the new one appears. Selecting the current weapon again skips this but still runs OnSelected
    // and the event.
    if (Weapon* previous = current(); previous && previous != next) {
        previous->OnDeselected();
        previous->gameObject().SetActive(false);
    }
    // Set before the callbacks below, so that code asking for the current weapon from them gets
    // the new one.
    current_ = index;
    next->gameObject().SetActive(true);
    next->OnSelected();
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->weaponSelected.Invoke(*next);
    }
    return true;
}

void WeaponInventory::ChangeWeapon(int index) {
    if (index != current_) {
        Select(index);
    }
    UpdateFireButtons();
}

bool WeaponInventory::SelectNext() {
    return Cycle(current_, 1);
}
bool WeaponInventory::SelectPrevious() {
    return Cycle(current_, -1);
}

bool WeaponInventory::Cycle(int from, int step) {
    const int count = static_cast<int>(weaponOrder.size());
    if (count == 0) {
        return false;
    }
    // Without a starting entry, the first candidate is entry 0 going forward and the last entry
    // going back.
    if (from < 0) {
        from = step > 0 ? -1 : 0;
    }
    for (int k = 1; k <= count; ++k) {
        // Adding the count before the second remainder keeps the index from going negative. With
        // 13 entries, stepping back from 0 gives -1, then 12; stepping on from 12 gives 0.
        const int index = ((from + step * k) % count + count) % count;
        // Back at the current weapon, the circle is complete and no other owned entry was found.
        if (index == current_) {
            return false;
        }
        if (Weapon* w = WeaponAt(index); w && w->owned) {
            return Select(index);
        }
    }
    return false;
}

void WeaponInventory::SetOwned(int index, bool owned) {
    Weapon* weapon = WeaponAt(index);
    if (!weapon) {
        Log::Warningf("weapon inventory has no entry {}; ownership unchanged", index);
        return;
    }
    weapon->owned = owned;
    if (!owned && index == current_) {
        weapon->gameObject().SetActive(false);
        // Cleared first so that Cycle does not stop at the old index. The search starts just after
        // the lost weapon, and if nothing else is owned there is no current weapon.
        current_ = -1;
        Cycle(index, 1);
    }
}

void WeaponInventory::LoadFromStore() {
    auto* store = engine().services().Get<KeyValueStore>();
    if (!store) {
        return;
    }
    for (int n = 1; n <= kShopWeapons; ++n) {
        const int value = store->GetInt(fmt::format("Weapon_{}", n), 0);
        // Only entries 1 to 11 are touched, so the first slot and the grenade keep their
        // configured ownership.
        if ((value == 0 || value == 1) && WeaponAt(n)) {
            WeaponAt(n)->owned = value == 1;
        }
    }
}

void WeaponInventory::Start() {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
        if (Weapon* w = WeaponAt(i)) {
            w->gameObject().SetActive(false);
        }
    }
    LoadFromStore();
    auto* store = engine().services().Get<KeyValueStore>();
    const int wanted = store ? store->GetInt("SlectedWeaponIndex", 0) : 0;
    if (!Select(wanted)) {
        // An index with no entry falls back without this warning. Either way the search then
        // begins at entry 0.
        if (WeaponAt(wanted)) {
            Log::Warningf("weapon {} is not owned; starting with the first owned weapon", wanted);
        }
        current_ = -1;
        Cycle(-1, 1);
    }
    UpdateFireButtons();
}

void WeaponInventory::Update() {
    auto* player = gameObject().GetComponentInParent<Player>();
    PlayerInput* in = player ? player->input() : nullptr;
    if (in && !(player && player->dead())) {
        // Switching comes before firing, so this frame's input reaches the newly selected weapon.
        // If both presses arrive together, next wins.
        if (in->selectNextPress) {
            SelectNext();
        } else if (in->selectPrevPress) {
            SelectPrevious();
        }
        // Only the change from released to held throws, so holding the control down gives one
        // attempt.
        if (in->grenadeHold && !grenadeWasHeld_) {
            ThrowGrenade();
        }
        grenadeWasHeld_ = in->grenadeHold;
        if (Weapon* weapon = current()) {
            if (in->reloadPress) {
                weapon->StartReload();
            }
            weapon->HandleInput(*in);
        }
    }
    // Outside the input block, so commanded fire does not depend on a player or its input being
    // there.
    if (Weapon* weapon = current(); weapon && firingOnCommand()) {
        weapon->TryFire();
    }
    UpdateFireButtons();
}

void WeaponInventory::FireFor(double seconds) {
    // Stores an end time, so a new call replaces the old one: FireFor(2) at time 10 fires until
    // just before 12.
    fireUntil_ = engine().time().time + seconds;
}

bool WeaponInventory::firingOnCommand() const {
    return engine().time().time < fireUntil_;
}

void WeaponInventory::ThrowGrenade() {
    // Fires the grenade entry directly, leaving the current weapon selected.
    GrenadeWeapon* grenade = grenadeWeapon();
    if (grenade && grenade->owned) {
        grenade->TryFire();
    }
}

void WeaponInventory::UpdateFireButtons() {
    auto* store = engine().services().Get<KeyValueStore>();
    // A missing store counts as not automatic. With no current weapon the cast below gives null,
    // so the gun button shows.
    const bool automatic = store && store->GetInt("Automatic", 0) != 0;
    const bool remote = dynamic_cast<RemoteDetonator*>(current()) != nullptr;
    if (GameObject* gun = gunFireButton.Get()) {
        gun->SetActive(!automatic && !remote);
    }
    if (GameObject* detonator = remoteFireButton.Get()) {
        detonator->SetActive(!automatic && remote);
    }
}

}  // namespace fo::kit
