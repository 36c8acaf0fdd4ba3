/*
 * Boards the player once and reports it to the level run. The trigger sets boarded_ and calls
 * StartHeli, which has no such guard itself, so each direct call counts another task. Arrow,
 * rotors and sound may each be missing without stopping the rest; without a kill counter, neither
 * the task nor the escape is counted.
 */
#include "missions/EscapeHelicopter.h"

#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "missions/MissionBanner.h"
#include "missions/RotorSpinner.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

namespace {

void StartRotor(fo::GameObject* rotor) {
    RotorSpinner* spinner = rotor ? rotor->GetComponent<RotorSpinner>() : nullptr;
    if (!spinner) {
        fo::Log::Error("escape helicopter: a rotor without its spinner stays still");
        return;
    }
    spinner->SetEnabled(true);
}

}  // namespace

void EscapeHelicopter::Awake() {
    engineSound_ = GetComponent<fo::AudioSource>();
}

void EscapeHelicopter::OnTriggerEnter(fo::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || boarded_) {
        return;
    }
    // Set first, so that a further touch by another of the player's colliders does nothing.
    boarded_ = true;
    StartHeli();
}

void EscapeHelicopter::StartHeli() {
    if (fo::GameObject* arrow = pointArrow.Get()) {
        arrow->SetActive(false);
    }
    StartRotor(largePropeller.Get());
    StartRotor(smallPropeller.Get());
    if (fo::AudioSource* sound = engineSound_.Get()) {
        sound->Play();
    }
    KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr;
    if (!counter) {
        fo::Log::Error("escape helicopter: the level run has no kill counter; escape not counted");
        return;
    }
    counter->OnTaskDone();
    ++run_->counters.helicopterEscapes;
    // Must follow OnTaskDone, so the test sees the count with this escape included.
    if (counter->tasksLeft == 0) {
        if (MissionBanner* banner = run_->banner.Get()) {
            banner->Hide();
        }
    }
}
