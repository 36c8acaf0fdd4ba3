#include "missions/MissionCountdown.h"

#include "core/SharedRef.h"
#include "flow/AdCalls.h"
#include "flow/LevelController.h"
#include "flow/TimeFormats.h"
#include "missions/KillCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kWho = "MissionCountdown";
constexpr const char* kController = "LevelController.share";

}  // namespace

void MissionCountdown::Awake() {
    _instance = this;
}

void MissionCountdown::startTimer(float from) {
    stop = false;
    timeLeft = from;
    CountdownStep();
    StartRoutine(DisplayRoutine());
}

void MissionCountdown::Update() {
    CountdownStep();
}

void MissionCountdown::CountdownStep() {
    if (stop) {
        return;
    }
    timeLeft -= static_cast<float>(engine().time().deltaTime);
    minutes = std::floor(timeLeft / 60.0f);
    // The cap keeps the rounded display from ever reading 60.
    seconds = std::min(std::fmod(timeLeft, 60.0f), kMaxShownSeconds);
    if (minutes < 0.0f) {
        stop = true;
        minutes = 0.0f;
        seconds = 0.0f;
        TimeOut();
    }
}

void MissionCountdown::TimeOut() {
    if (RunOnce) {
        return;
    }
    RunOnce = true;
    const int open = OpenTasks();
    if (open == 0) {
        return;  // the tasks were done in time: the countdown just ends
    }
    fo::Log::Infof("MissionCountdown: time out with {} task(s) open", open);
    WithShared(LevelController::share, kController, kWho,
               [](LevelController& controller) { controller.TimeOut = true; });
    WithAds(engine(), kWho, [](AdManager& ads) { ads.RequestInterstitial(); });
    WithShared(LevelController::share, kController, kWho,
               [](LevelController& controller) { controller.LevelFailMethod(); });
}

int MissionCountdown::OpenTasks() const {
    int open = 0;
    WithShared(KillCounter::_instance, "KillCounter._instance", kWho,
               [&](const KillCounter& counter) { open = counter.TaskLeft; });
    return open;
}

fo::Routine MissionCountdown::DisplayRoutine() {
    co_await fo::WaitForSeconds(kDisplayInterval);
    while (true) {
        if (_TimerLabel) {
            _TimerLabel->SetText(FormatCountdown(minutes, seconds));
        }
        if (stop) {
            co_return;
        }
        co_await fo::WaitForSeconds(kDisplayInterval);
    }
}

std::string MissionCountdown::TimerText() const {
    return _TimerLabel ? _TimerLabel->text() : std::string();
}
