/*
 * Handles the player reaching the secret documents. The trigger handler checks the run and its
 * kill counter, then either starts the enemy alert or calls Take, which relies on those checks and
 * dereferences run_ directly.
 */
#include "missions/SecretDocuments.h"

#include "missions/EnemyAlert.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "missions/MissionBanner.h"
#include "missions/RadarMarker.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

void SecretDocuments::Awake() {
    alarm_ = GetComponent<fo::AudioSource>();
}

void SecretDocuments::OnTriggerEnter(fo::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) {
        return;
    }
    KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr;
    if (!counter) {
        fo::Log::Error("secret documents: the level run has no kill counter");
        return;
    }
    // With enemies still standing nothing is marked as taken, so the player can come back later.
    if (counter->enemiesLeft == 0) {
        Take();
        return;
    }
    StartRoutine(RunEnemyAlert(engine(), run_, alarm_, buzzerClip, false));
}

void SecretDocuments::Take() {
    if (taken_) {
        return;
    }
    // Set first, because the object stays in the scene for removeDelay seconds and can be entered
    // again.
    taken_ = true;
    KillCounter* counter = run_->killCounter.Get();
    counter->OnTaskDone();
    ++run_->counters.documentsPicked;
    engine().Destroy(&gameObject(), removeDelay);
    HideRadarMarker(gameObject());
    if (fo::AudioSource* source = alarm_.Get()) {
        if (source->isPlaying()) {
            source->Stop();
        }
        source->SetClip(pickSound);
        source->PlayOneShot(pickSound, 1.0f);
    }
    // Read after OnTaskDone, so the banner is hidden only if no task is left once this one is
    // reported.
    if (counter->tasksLeft == 0) {
        if (MissionBanner* banner = run_->banner.Get()) {
            banner->Hide();
        }
    }
}
