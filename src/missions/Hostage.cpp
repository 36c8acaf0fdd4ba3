/*
 * Waits for the player to touch the hostage's trigger, then either raises the alert or performs
 * the rescue, depending on the enemies left in the run's kill counter. The rescue sets rescued_,
 * which is not cleared here, and reports to the counter. From then on Update steers the agent
 * after the player each frame and keeps the animation in step.
 */
#include "missions/Hostage.h"

#include "missions/EnemyAlert.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "missions/MissionBanner.h"
#include "missions/RadarMarker.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace {
// Values sent to the animator's "AnimState" integer. The initial 0 of animState_ is not sent from
// here.
constexpr int kStanding = 1;
constexpr int kRunning = 2;
constexpr float kStopInside = 0.5f;
}  // namespace

void Hostage::Awake() {
    animator_ = GetComponent<fo::Animator>();
    alarm_ = GetComponent<fo::AudioSource>();
    agent_ = GetComponent<fo::NavMeshAgent>();
    player_ = engine().FindWithTag("Player");
}

void Hostage::OnTriggerEnter(fo::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || rescued_) {
        return;
    }
    // Rescue uses run_ and its counter without checking them again, so this test has to come
    // before that call.
    KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr;
    if (!counter) {
        fo::Log::Error("hostage: the level run has no kill counter");
        return;
    }
    if (counter->enemiesLeft == 0) {
        Rescue();
        return;
    }
    // rescued_ stays false here, so the player can come back once the enemies are down and still
    // trigger the rescue.
    StartRoutine(RunEnemyAlert(engine(), run_, alarm_, buzzerClip, true));
}

void Hostage::Rescue() {
    rescued_ = true;
    if (fo::GameObject* arrow = pointingArrow.Get()) {
        arrow->SetActive(false);
    }
    KillCounter* counter = run_->killCounter.Get();
    counter->OnTaskDone();
    ++run_->counters.hostagesRescued;
    HideRadarMarker(gameObject());
    // OnTaskDone returns early when no task was open, leaving the banner alone; this hides it in
    // that case too.
    if (counter->tasksLeft == 0) {
        if (MissionBanner* banner = run_->banner.Get()) {
            banner->Hide();
        }
    }
    fo::AudioSource* source = alarm_.Get();
    if (source && source->isPlaying()) {
        source->Stop();
    }
    SetAnimState(kStanding);
    if (fo::GameObject* player = player_.Get()) {
        RunTo(player->transform().Position());
    }
    if (source) {
        // The alarm and the follow clip share one source, so looping is turned off before the clip
        // changes.
        source->SetLoop(false);
        source->SetClip(followClip);
        source->PlayOneShot(followClip, 1.0f);
    }
}

void Hostage::Update() {
    fo::GameObject* player = player_.Get();
    if (!rescued_ || !player) {
        return;
    }
    const glm::vec3 target = player->transform().Position();
    if (glm::distance(transform().Position(), target) <= stopDistance) {
        SetAnimState(kStanding);
        // The path still leads to where the player stood: he would walk on into him.
        if (fo::NavMeshAgent* agent = agent_.Get(); agent && agent->hasPath()) {
            agent->ResetPath();
        }
        return;
    }
    SetAnimState(kRunning);
    RunTo(target);
}

void Hostage::SetAnimState(int state) {
    animState_ = state;
    if (fo::Animator* animator = animator_.Get()) {
        animator->SetInteger("AnimState", state);
    }
}

// With the default stopDistance of 3 the agent's stopping distance is 2.5. A stopDistance below
// 0.5 gives 0, not a negative value.
void Hostage::RunTo(const glm::vec3& point) {
    if (fo::NavMeshAgent* agent = agent_.Get()) {
        // A little inside the follow distance, so he ends up standing rather than hovering
        // on its edge between standing and running.
        agent->SetStoppingDistance(std::max(stopDistance - kStopInside, 0.0f));
        agent->SetDestination(point);
    }
}
