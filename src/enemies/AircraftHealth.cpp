/*
 * Takes damage for an aircraft and, when its hit points run out, carries out its destruction.
 * ApplyDamage calls Destroyed, which reports the kill to the level run, activates the next
 * soldiers, places the wreck and releases the fire controls before it destroys the object.
 */
#include "enemies/AircraftHealth.h"

#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/store/KeyValueStore.h"

void AircraftHealth::ApplyDamage(float damage) {
    // Lets Destroyed run only once per aircraft through this path: 50 damage on 30 points leaves
    // -20, and later hits return here, so the kill is not counted twice.
    if (hitPoints <= 0.0f) {
        return;
    }
    hitPoints -= damage;
    if (hitPoints <= 0.0f) {
        Destroyed();
    }
    fo::Log::Infof("hitPoints === {}", hitPoints);
}

void AircraftHealth::Destroyed() {
    if (KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr) {
        counter->OnEnemyDown();
    } else {
        fo::Log::Error("aircraft: the level run has no kill counter; kill not counted");
    }
    if (run_) {
        // An aircraft is one of the level's enemies for the kill objective too.
        ++run_->counters.enemiesKilled;
        // The conditional picks which counter to increment; any tag other than "Heli" counts as a
        // drone.
        ++(gameObject().CompareTag("Heli") ? run_->counters.helicoptersDestroyed
                                           : run_->counters.dronesDestroyed);
    }
    if (fo::GameObject* wave = nextSoldier.Get()) {
        wave->SetActive(true);
    }
    if (auto* sound = GetComponent<fo::AudioSource>()) {
        sound->SetEnabled(false);
    }
    if (!wreckTemplate.empty()) {
        engine().Instantiate(wreckTemplate, transform().Position(), transform().Rotation());
    }
    gameObject().SetLayer(fo::Layer::kDefault);
    if (auto* store = engine().services().Get<fo::KeyValueStore>()) {
        store->SetInt("Automatic", 0);
    }
    if (releaseFireControls) {
        releaseFireControls();
    }
    engine().Destroy(&gameObject());
}
