/*
 * Keeps the kit's pickup disabled until the player enters the trigger with no enemies left, then
 * waits for the pickup event to count the task. Control runs from OnEnable, which locks and
 * subscribes, through OnTriggerEnter and Unlock to OnPickupUsed, which grants the rockets and
 * reports to the run's kill counter. Three flags hold the set-up, the unlocking and the counting
 * to one time each.
 */
#include "missions/MissionWeaponPickup.h"

#include "core/Wallet.h"
#include "missions/EnemyAlert.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/pickups/WeaponPickup.h"
#include "platform/physics/Collider.h"
#include "platform/store/KeyValueStore.h"

void MissionWeaponPickup::OnEnable() {
    // A later enable must not repeat the set-up, or it would lock a weapon the player has already
    // unlocked.
    if (!firstEnabled_) {
        return;
    }
    firstEnabled_ = false;
    pickup_ = GetComponent<fo::kit::WeaponPickup>();
    if (fo::kit::WeaponPickup* pickup = pickup_.Get()) {
        pickup->SetEnabled(false);
    } else {
        fo::Log::Errorf("mission weapon {}: no weapon pickup on the object", gameObject().Path());
    }
    alarm_ = GetComponent<fo::AudioSource>();
    if (fo::kit::KitEvents* events = fo::kit::KitEvents::Find(engine())) {
        // The handler captures a reference instead of a bare this, so an event that arrives once
        // the component is gone does nothing.
        pickupUsed_ = events->weaponPickupUsed.Subscribe(
            [self = fo::Ref<MissionWeaponPickup>(this)](fo::kit::WeaponPickup& pickup) {
                if (MissionWeaponPickup* live = self.Get()) {
                    live->OnPickupUsed(pickup);
                }
            });
    } else {
        fo::Log::Error("mission weapon: the scene has no kit events; taking it counts nothing");
    }
}

void MissionWeaponPickup::OnTriggerEnter(fo::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || unlocked_) {
        return;
    }
    KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr;
    if (!counter) {
        fo::Log::Error("mission weapon: the level run has no kill counter");
        return;
    }
    // The count is read on entry only: a player who came too early has to enter the trigger again
    // after the last enemy falls.
    if (counter->enemiesLeft == 0) {
        Unlock();
        return;
    }
    StartRoutine(RunEnemyAlert(engine(), run_, alarm_, buzzerClip, false));
}

void MissionWeaponPickup::Unlock() {
    unlocked_ = true;
    gameObject().SetTag("Usable");
    if (fo::kit::WeaponPickup* pickup = pickup_.Get()) {
        pickup->SetEnabled(true);
    }
    // Matched on the object's exact name, so renaming the object would leave the stored fire mode
    // as it is.
    const std::string& name = gameObject().name();
    if (name == "Remote" || name == "RPG") {
        if (auto* store = engine().services().Get<fo::KeyValueStore>()) {
            store->SetInt("Automatic", 0);
        }
    }
}

void MissionWeaponPickup::OnPickupUsed(fo::kit::WeaponPickup& pickup) {
    // The event comes from the scene's shared kit events, so the address check keeps another
    // weapon from counting here. With no pickup on this object it never matches.
    if (&pickup != pickup_.Get() || taskCounted_) {
        return;
    }
    taskCounted_ = true;
    if (pickup.lastResult() == fo::kit::WeaponPickup::Result::Full) {
        pickup.SetEnabled(false);
        engine().Destroy(&gameObject());
    }
    GrantRockets();
    if (KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr) {
        counter->OnTaskDone();
    } else {
        fo::Log::Error("mission weapon: the level run has no kill counter; task not counted");
    }
}

void MissionWeaponPickup::GrantRockets() {
    // At 0, the default, the weapon brings no rockets and a missing wallet is not reported.
    if (rockets <= 0) {
        return;
    }
    Wallet* wallet = run_ ? run_->wallet.Get() : nullptr;
    if (!wallet) {
        fo::Log::Error("mission weapon: the level run has no wallet; its rockets are lost");
        return;
    }
    // A grant, not a purchase: nothing is charged.
    wallet->PurchaseGrenades(rockets, true);
    fo::Log::Infof("mission weapon {}: comes with {} rockets", gameObject().name(), rockets);
}
