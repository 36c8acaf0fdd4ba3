/*
 * Chooses the banner text for the stored level and drives the task countdown that goes with it.
 * ShowMissionMessage tries the levels whose message is fixed, then hands the rest to TruckLevels
 * or LateLevels, which may also look at the kill counter's remaining enemies and tasks. These set
 * the text, restart the countdown and switch its panel through small helpers that log a missing
 * part and carry on. The banner is shown at the end whichever path ran.
 */
#include "missions/MissionBanner.h"

#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "missions/MissionCountdown.h"
#include "missions/StoredLevelNumber.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kWho = "MissionBanner";

constexpr const char* kNewGun = "New Gun is visible in radar Pick It before Time out!";
constexpr const char* kDocs = "Hi, pick Docx before time out";
constexpr const char* kPrisoner = "Commando prisoner is visible in radar, Find him before Time Out";
constexpr const char* kUpgradedGun = "Upgraded Gun is visible in radar Pick It before Time out";
constexpr const char* kTruck = "Hi Find Army Truck & Shoot It Before Time Out";
constexpr const char* kRocketLauncher = "Hi Find Rocket Launcher Showing in radar";
// The leading space and the double space before "Find" are part of the message.
constexpr const char* kRequiredGun = " Hi, Required Gun is just unlocked  Find it in Radar";
constexpr const char* kTank =
    "Find Army Tank Plant. Press Fire Button To Plant Bomb Before Time Out !";
constexpr const char* kRemoteBomb =
    "Hi, Remote Control bomb is visible. Find it before timer stops !";
constexpr const char* kEscapeHeli = "FindHeli_Controller & Escape on it Before Time Out !";
constexpr const char* kPrisonerVisible = "Hi, Prisoner is visible Find Him!";

}  // namespace

// A path that finds no matching message leaves the text untouched, yet Show still runs, so the
// banner can reappear with its previous text.
void MissionBanner::ShowMissionMessage() {
    const int level = StoredLevelNumber(engine(), kWho);
    if (!SingleTaskLevel(level)) {
        if (level == 7 || level == 13) {
            TruckLevels();
        } else {
            LateLevels(level);
        }
    }
    Show();
}

// Returns true when the level was handled here, and false to let the caller try the
// stage-dependent levels. Levels 7 and 13 are absent from the cases on purpose of that split: they
// fall to the default and reach TruckLevels.
bool MissionBanner::SingleTaskLevel(int level) {
    switch (level) {
        case 3:
        case 9:
            SetMessage(kNewGun);
            StartTaskTimer();
            ShowTimerPanel(true);
            return true;
        case 4:
        case 10:
            SetMessage(kDocs);
            StartTaskTimer();
            ShowTimerPanel(true);
            return true;
        case 5:
        case 11:
            SetMessage(kPrisoner);
            StartTaskTimer();
            ShowTimerPanel(true);
            return true;
        case 6:
        case 12:
            StartTaskTimer();
            ShowTimerPanel(true);
            SetMessage(kUpgradedGun);
            return true;
        case 8:
            ShowTimerPanel(true);
            SetMessage(kRequiredGun);
            StartTaskTimer();
            return true;
        default:
            return false;
    }
}

// Acts once no enemies are left. With 2 tasks left it announces the rocket launcher without a time
// limit; with 1 left it announces the truck and starts the timer. Any other task count changes
// nothing.
void MissionBanner::TruckLevels() {
    const auto stage = CurrentStage();
    if (!stage || stage->enemiesLeft != 0) {
        return;
    }
    if (stage->taskLeft == 1) {
        SetMessage(kTruck);
        StartTaskTimer();
        ShowTimerPanel(true);
    } else if (stage->taskLeft == 2) {
        SetMessage(kRocketLauncher);
        // This hides the display and makes no call to stop a countdown that is already running.
        ShowTimerPanel(false);
    }
}

// Levels 14 and 17 announce their gun whatever the counter says; 15 and 16 wait until the enemies
// are down and then go by the tasks left.
void MissionBanner::LateLevels(int level) {
    if (level == 14 || level == 17) {
        SetMessage(kNewGun);
        StartTaskTimer();
        ShowTimerPanel(true);
        return;
    }
    if (level != 15 && level != 16) {
        return;  // levels 1, 2 and anything outside the content: the text stays
    }
    const auto stage = CurrentStage();
    if (!stage || stage->enemiesLeft != 0) {
        return;
    }
    if (level == 15 && stage->taskLeft == 1) {
        SetMessage(kTank);
        ShowTimerPanel(true);
        StartTaskTimer();
    } else if (level == 15 && stage->taskLeft == 2) {
        // With 2 tasks left, levels 15 and 16 change the text alone: neither the countdown nor its
        // panel is touched, unlike the same stage in TruckLevels.
        SetMessage(kRemoteBomb);
    } else if (level == 16 && stage->taskLeft == 1) {
        SetMessage(kEscapeHeli);
        ShowTimerPanel(true);
        StartTaskTimer();
    } else if (level == 16 && stage->taskLeft == 2) {
        SetMessage(kPrisonerVisible);
    }
}

// A missing counter gives no stage rather than a zeroed one, because zero enemies left would read
// as a cleared level.
std::optional<MissionBanner::Stage> MissionBanner::CurrentStage() const {
    if (const KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr) {
        return Stage{counter->enemiesLeft, counter->tasksLeft};
    }
    fo::Log::Errorf("{}: the level run has no kill counter; the message stays", kWho);
    return std::nullopt;
}

MissionCountdown* MissionBanner::Countdown() const {
    MissionCountdown* timer = run_ ? run_->countdown.Get() : nullptr;
    if (!timer) {
        fo::Log::Errorf("{}: the level run has no mission countdown; no task timer", kWho);
    }
    return timer;
}

void MissionBanner::SetMessage(std::string_view message) {
    if (messageText) {
        messageText->SetText(message);
    } else {
        fo::Log::Errorf("{}: no messageText set; message \"{}\" not shown", kWho, message);
    }
}

// A running countdown starts over from taskSeconds. StartCountdown takes its first step at once,
// so a taskSeconds of 0 runs out in that very call if the frame's delta time is above zero.
void MissionBanner::StartTaskTimer() {
    if (MissionCountdown* timer = Countdown()) {
        timer->StartCountdown(taskSeconds);
    }
}

// The panel belongs to the countdown component, so it is looked up through the run; without a
// countdown the message itself is still shown.
void MissionBanner::ShowTimerPanel(bool show) {
    MissionCountdown* timer = Countdown();
    if (!timer) {
        return;
    }
    if (timer->timerPanel) {
        timer->timerPanel->SetActive(show);
    } else {
        fo::Log::Errorf("{}: MissionCountdown has no timerPanel set", kWho);
    }
}

void MissionBanner::Hide() {
    if (panel) {
        panel->SetActive(false);
    } else {
        fo::Log::Errorf("{}: no panel set", kWho);
    }
}

void MissionBanner::Show() {
    if (panel) {
        panel->SetActive(true);
    } else {
        fo::Log::Errorf("{}: no panel set", kWho);
    }
}
