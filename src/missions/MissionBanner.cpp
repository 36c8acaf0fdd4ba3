#include "missions/MissionBanner.h"

#include "core/SharedRef.h"
#include "missions/KillCounter.h"
#include "missions/MissionCountdown.h"
#include "missions/StoredLevelNumber.h"
#include "platform/animation/Animator.h"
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

void MissionBanner::OnEnable() {
    if (published_) {
        return;
    }
    published_ = true;
    _instace = this;
    if (_notificationText) {
        AnimatorComponent = _notificationText->gameObject().GetComponent<fo::Animator>();
    }
}

void MissionBanner::ShowGamePlayNotification() {
    const int level = StoredLevelNumber(engine(), kWho);
    if (!SingleTaskLevel(level)) {
        if (level == 7 || level == 13) {
            TruckLevels();
        } else {
            LateLevels(level);
        }
    }
    ShowRunTimeNotification();
}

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
        ShowTimerPanel(false);
    }
}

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
        SetMessage(kRemoteBomb);
    } else if (level == 16 && stage->taskLeft == 1) {
        SetMessage(kEscapeHeli);
        ShowTimerPanel(true);
        StartTaskTimer();
    } else if (level == 16 && stage->taskLeft == 2) {
        SetMessage(kPrisonerVisible);
    }
}

std::optional<MissionBanner::Stage> MissionBanner::CurrentStage() const {
    std::optional<Stage> stage;
    WithShared(KillCounter::_instance, "KillCounter._instance", kWho, [&](KillCounter& counter) {
        stage = Stage{counter.EnemiesLeft, counter.TaskLeft};
    });
    return stage;
}

void MissionBanner::SetMessage(std::string_view message) {
    if (_notificationText) {
        _notificationText->SetText(message);
    } else {
        fo::Log::Errorf("{}: no _notificationText set; message \"{}\" not shown", kWho, message);
    }
}

void MissionBanner::StartTaskTimer() {
    WithShared(MissionCountdown::_instance, "MissionCountdown._instance", kWho,
               [](MissionCountdown& timer) { timer.startTimer(kTaskSeconds); });
}

void MissionBanner::ShowTimerPanel(bool show) {
    WithShared(MissionCountdown::_instance, "MissionCountdown._instance", kWho,
               [&](MissionCountdown& timer) {
                   if (timer.TimerPanel) {
                       timer.TimerPanel->SetActive(show);
                   } else {
                       fo::Log::Errorf("{}: MissionCountdown has no TimerPanel set", kWho);
                   }
               });
}

void MissionBanner::HideGamePlayNotification() {
    if (notificationPanel) {
        notificationPanel->SetActive(false);
    } else {
        fo::Log::Errorf("{}: no notificationPanel set", kWho);
    }
}

void MissionBanner::ShowRunTimeNotification() {
    if (notificationPanel) {
        notificationPanel->SetActive(true);
    } else {
        fo::Log::Errorf("{}: no notificationPanel set", kWho);
    }
}
