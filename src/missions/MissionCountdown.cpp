/*
 * Counts a task's time down and fails the level if it runs out with tasks open. StartCountdown and
 * Update both go through CountdownStep, which derives the minutes and seconds and calls TimeOut on
 * passing zero. A separate routine copies those two values to the label at its own slower pace.
 */
#include "missions/MissionCountdown.h"

#include "core/TimeFormats.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kWho = "MissionCountdown";

}  // namespace

void MissionCountdown::StartCountdown(float from) {
    // Cleared first, since CountdownStep does nothing while it is set.
    stopped = false;
    timeLeft = from;
    CountdownStep();
    StartRoutine(DisplayRoutine());
}

void MissionCountdown::Update() {
    CountdownStep();
}

void MissionCountdown::CountdownStep() {
    if (stopped) {
        return;
    }
    timeLeft -= static_cast<float>(engine().time().deltaTime);
    // 125.5 s left gives 2 minutes and 5.5 seconds. Just below zero the floor gives -1, which the
    // test below takes as the end; exactly 0 still counts as running.
    minutes = std::floor(timeLeft / 60.0f);
    // The cap keeps the rounded display from ever reading 60.
    seconds = std::min(std::fmod(timeLeft, 60.0f), kMaxShownSeconds);
    if (minutes < 0.0f) {
        stopped = true;
        minutes = 0.0f;
        seconds = 0.0f;
        TimeOut();
    }
}

void MissionCountdown::TimeOut() {
    if (timedOut) {
        return;
    }
    // Set before the task check, so a countdown that ends with nothing open also uses up the
    // scene's one time-out.
    timedOut = true;
    const int open = OpenTasks();
    if (open == 0) {
        return;  // the tasks were done in time: the countdown just ends
    }
    fo::Log::Infof("MissionCountdown: time out with {} task(s) open", open);
    if (!run_) {
        fo::Log::Errorf("{}: no level run; the time-out fails nothing", kWho);
        return;
    }
    run_->timedOut = true;
    CallHook(run_->requestInterstitial, kWho, "interstitial request");
    CallHook(run_->levelFailed, kWho, "level-failed");
}

int MissionCountdown::OpenTasks() const {
    if (const KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr) {
        return counter->tasksLeft;
    }
    fo::Log::Errorf("{}: the level run has no kill counter; no task counts as open", kWho);
    return 0;
}

fo::Routine MissionCountdown::DisplayRoutine() {
    co_await fo::WaitForSeconds(kDisplayInterval);
    while (true) {
        if (timerLabel) {
            timerLabel->SetText(FormatCountdown(minutes, seconds));
        }
        // Tested after the label is written, so the final zero is shown before the routine ends.
        if (stopped) {
            co_return;
        }
        co_await fo::WaitForSeconds(kDisplayInterval);
    }
}

std::string MissionCountdown::TimerText() const {
    return timerLabel ? timerLabel->text() : std::string();
}
