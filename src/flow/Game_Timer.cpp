/*
 * A countdown whose arithmetic and display run apart: CountdownStep updates `minutes` and
 * `seconds` per frame, while a routine copies them to the label at a fixed interval. Both watch
 * `stop`. When time runs out with tasks open, the level controller is told to fail the level.
 */
#include "flow/Game_Timer.h"

#include "core/SharedRef.h"
#include "flow/AdCalls.h"
#include "flow/GamePlay_UI.h"
#include "flow/TimeFormats.h"
#include "missions/Enemy_Counting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kWho = "Game_Timer";
constexpr const char* kController = "GamePlay_UI.share";

}  // namespace

void Game_Timer::Awake() {
    _instance = this;
}

void Game_Timer::startTimer(float from) {
    stop = false;
    timeLeft = from;
    // Stepping at once gives `minutes` and `seconds` values for the new time before the routine
    // reads them.
    CountdownStep();
    StartRoutine(DisplayRoutine());
}

void Game_Timer::Update() {
    CountdownStep();
}

void Game_Timer::CountdownStep() {
    if (stop) {
        return;
    }
    timeLeft -= static_cast<float>(engine().time().deltaTime);
    minutes = std::floor(timeLeft / 60.0f);
    // The cap keeps the rounded display from ever reading 60.
    seconds = std::min(std::fmod(timeLeft, 60.0f), kMaxShownSeconds);
    // floor makes this negative as soon as timeLeft drops below zero: -0.01 gives -1, while
    // exactly 0 still counts as running.
    if (minutes < 0.0f) {
        stop = true;
        minutes = 0.0f;
        seconds = 0.0f;
        TimeOut();
    }
}

void Game_Timer::TimeOut() {
    // startTimer leaves this flag set, so a restarted countdown does not fail the level twice.
    if (RunOnce) {
        return;
    }
    RunOnce = true;
    const int open = OpenTasks();
    if (open == 0) {
        return;  // the tasks were done in time: the countdown just ends
    }
    fo::Log::Infof("Game_Timer: time out with {} task(s) open", open);
    // The flag goes up before LevelFailMethod is called, so the controller can already tell a
    // time-out from another failure.
    WithShared(GamePlay_UI::share, kController, kWho,
               [](GamePlay_UI& controller) { controller.TimeOut = true; });
    WithAds(engine(), kWho, [](AdManager& ads) { ads.RequestInterstitial(); });
    WithShared(GamePlay_UI::share, kController, kWho,
               [](GamePlay_UI& controller) { controller.LevelFailMethod(); });
}

int Game_Timer::OpenTasks() const {
    // If no counter is reached this stays 0, which TimeOut takes as all tasks done.
    int open = 0;
    WithShared(Enemy_Counting::_instance, "Enemy_Counting._instance", kWho,
               [&](const Enemy_Counting& counter) { open = counter.TaskLeft; });
    return open;
}

fo::Routine Game_Timer::DisplayRoutine() {
    co_await fo::WaitForSeconds(kDisplayInterval);
    while (true) {
        if (_TimerLabel) {
            _TimerLabel->SetText(FormatCountdown(minutes, seconds));
        }
        // Tested after the label is written, so the final zero is shown before the routine ends.
        if (stop) {
            co_return;
        }
        co_await fo::WaitForSeconds(kDisplayInterval);
    }
}

std::string Game_Timer::TimerText() const {
    return _TimerLabel ? _TimerLabel->text() : std::string();
}
