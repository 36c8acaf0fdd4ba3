/*
 * Keeps an ordered launcher list and an index into it; firing and switching both go through
 * Current, which turns a bad index into null.
 */
#include "platform/flightkit/WeaponController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/flightkit/WeaponLauncher.h"

namespace fo::flight {

void WeaponController::GatherWeapons() {
    // Filling only an empty list keeps the scene's own order and stops the Start call from adding
    // the Awake launchers twice.
    if (weapons.empty()) {
        for (WeaponLauncher* launcher :
             gameObject().GetComponentsInChildren<WeaponLauncher>(true)) {
            weapons.emplace_back(launcher);
        }
    }
}

WeaponLauncher* WeaponController::Current() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weapons.size())) {
        return nullptr;
    }
    return weapons[static_cast<std::size_t>(currentWeapon)].Get();
}

bool WeaponController::LaunchWeapon() {
    WeaponLauncher* launcher = Current();
    return launcher && launcher->Shoot();
}

void WeaponController::SwitchWeapon() {
    if (weapons.empty()) {
        return;
    }
    currentWeapon = (currentWeapon + 1) % static_cast<int>(weapons.size());
    // The index has already moved, so an empty slot stays selected and is simply not logged.
    if (WeaponLauncher* launcher = Current()) {
        Log::Infof("{}: weapon {} ({})", gameObject().name(), currentWeapon, launcher->weaponName);
    }
}

}  // namespace fo::flight
