/*
 * Turns game events into counts on the shared level run. Start subscribes to the scene's KitEvents
 * and then to the death event of each enemy soldier it finds. Every listener holds its own pointer
 * to the run and writes straight to its counters. OnDestroy takes back the KitEvents subscriptions
 * by the ids kept from binding, while the soldiers' listeners stay in place.
 */
#include "missions/ObjectiveCounterFeed.h"

#include "missions/LevelRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/Soldier.h"

#include <algorithm>

void ObjectiveCounterFeed::Start() {
    if (!run_) {
        fo::Log::Error("ObjectiveCounterFeed: no level run; nothing is counted");
        return;
    }
    // Kills come from the soldiers themselves, so they are still counted when there is no
    // KitEvents.
    if (fo::kit::KitEvents* events = fo::kit::KitEvents::Find(engine())) {
        BindKitEvents(*events);
    } else {
        fo::Log::Error("ObjectiveCounterFeed: the scene holds no KitEvents; only kills count");
    }
    BindSoldiers();
}

void ObjectiveCounterFeed::BindKitEvents(fo::kit::KitEvents& events) {
    events_ = &events;
    // The listeners capture this copy instead of the component, so the counters stay alive as long
    // as any listener does.
    const std::shared_ptr<LevelRun> run = run_;
    // Set, not added: the health objective looks at the hit points after the latest hurt,
    // and healing does not change it.
    damaged_ = events.playerDamaged.AddListener(
        [run](float hitPoints) { run->counters.playerHealth = hitPoints; });
    bullet_ = events.bulletFired.AddListener([run] { ++run->counters.bulletsFired; });
    headShot_ =
        events.headShot.AddListener([run](fo::kit::Soldier&) { ++run->counters.headShots; });
    // Every enemy collider a blast reaches counts, whether or not the enemy dies.
    blast_ = events.explosionHitEnemy.AddListener([run](const std::string& source, fo::Collider&) {
        // The source is compared by its full text; a blast with any other source changes no
        // counter.
        if (source == kGrenadeName) {
            ++run->counters.grenadeHits;
        } else if (source == kBarrelTag) {
            ++run->counters.barrelHits;
        }
    });
    // Healed or stored as a health box, a pickup is a pickup.
    health_ = events.healthPickupTaken.AddListener([run](bool) { ++run->counters.healthPicked; });
    weapon_ = events.weaponPickupUsed.AddListener(
        [run](fo::kit::WeaponPickup&) { ++run->counters.weaponsPicked; });
}

void ObjectiveCounterFeed::BindSoldiers() {
    for (fo::kit::Soldier* soldier : engine().FindObjectsOfType<fo::kit::Soldier>(true)) {
        if (!soldier->IsFriendly()) {
            CountKillsOf(*soldier);
        }
    }
}

// Does not check which side the soldier is on; BindSoldiers filters out friendly ones, and other
// callers must do so too.
void ObjectiveCounterFeed::CountKillsOf(fo::kit::Soldier& soldier) {
    if (!run_) {
        fo::Log::Error("ObjectiveCounterFeed: no level run; the soldier's kill is not counted");
        return;
    }
    // Drops references to soldiers that are gone, which keeps the list from growing as soldiers
    // come and go.
    std::erase_if(counted_, [](const fo::Ref<fo::kit::Soldier>& s) { return !s; });
    const bool already = std::any_of(counted_.begin(), counted_.end(),
                                     [&](const auto& s) { return s.Get() == &soldier; });
    // A second listener on the same soldier would count one death twice.
    if (already) {
        return;
    }
    counted_.emplace_back(&soldier);
    // The soldier raises onDeath once; the listener dies with the soldier.
    soldier.onDeath.AddListener([run = run_] { ++run->counters.enemiesKilled; });
}

void ObjectiveCounterFeed::OnDestroy() {
    // Empty when Start bound nothing or the KitEvents went first; either way there is nothing to
    // remove.
    fo::kit::KitEvents* events = events_.Get();
    if (!events) {
        return;
    }
    events->playerDamaged.RemoveListener(damaged_);
    events->bulletFired.RemoveListener(bullet_);
    events->headShot.RemoveListener(headShot_);
    events->explosionHitEnemy.RemoveListener(blast_);
    events->healthPickupTaken.RemoveListener(health_);
    events->weaponPickupUsed.RemoveListener(weapon_);
}
