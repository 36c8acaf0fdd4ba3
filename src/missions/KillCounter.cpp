/*
 * Turns reported deaths and finished tasks into mission progress. OnEnemyDown and OnTaskDone lower
 * the running counts, and when one reaches zero the banner, the task objects and the run's hooks
 * are driven from there. The totals must be set before Start copies them.
 */
#include "missions/KillCounter.h"

#include "core/GameStore.h"
#include "core/SavedInts.h"
#include "core/SavedKeys.h"
#include "core/Wallet.h"
#include "missions/LevelRun.h"
#include "missions/MissionBanner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace {

constexpr const char* kWho = "KillCounter";

}  // namespace

// LevelLayout::Start copies the same totals, so either Start may run first with the same result.
void KillCounter::Start() {
    enemiesLeft = totalEnemies;
    tasksLeft = taskTotal;
    RefreshCounter();
}

void KillCounter::OnEnemyDown() {
    if (Wallet* wallet = run_ ? run_->wallet.Get() : nullptr) {
        wallet->AddCoins(killBounty);
    } else {
        fo::Log::Errorf("{}: the level run has no wallet; the kill bounty is lost", kWho);
    }
    // Keeps the count at zero when further deaths are reported; the bounty above is still paid.
    // With 2 enemies, the first death leaves "1 / 2" on the label and the second "0 / 2".
    if (enemiesLeft != 0) {
        --enemiesLeft;
    }
    if (enemiesLeft == 0) {
        AllEnemiesDown();
    }
    RefreshCounter();
}

// Runs again for every further death while no enemy is left.
void KillCounter::AllEnemiesDown() {
    // The choice rests on taskTotal, not tasksLeft, so finished tasks do not change the branch. A
    // total above 2 does nothing here.
    switch (taskTotal) {
        case 0:
            HideNotification();
            LevelComplete();
            RequestInterstitial();
            break;
        case 1:
            // Without a task object for this level the banner is not shown either.
            if (fo::GameObject* task = CurrentTaskObject()) {
                task->SetActive(true);
                ShowNotification();
            }
            break;
        case 2:
            // With two tasks only the message appears now; the level's task object is activated by
            // OnTaskDone.
            ShowNotification();
            break;
        default:
            break;
    }
}

// With taskTotal 2, the first call takes tasksLeft from 2 to 1, shows the banner and activates the
// task object. The second reaches 0, so the banner just shown is hidden again and the level
// completes.
void KillCounter::OnTaskDone() {
    if (tasksLeft == 0) {
        return;
    }
    --tasksLeft;
    if (taskTotal != 0) {
        ShowNotification();
        if (fo::GameObject* task = CurrentTaskObject()) {
            task->SetActive(true);
            ShowNotification();
        }
    }
    if (tasksLeft == 0) {
        HideNotification();
        RequestInterstitial();
        LevelComplete();
    }
}

// A tally only: it neither pays a bounty nor lowers enemiesLeft, which is left to OnEnemyDown.
void KillCounter::OnHeadShot() {
    ++headShots;
}

void KillCounter::OnGrenadeKill() {
    ++grenadeKills;
}

std::string KillCounter::CounterText() const {
    return fmt::format("{} / {}", enemiesLeft, totalEnemies);
}

void KillCounter::RefreshCounter() {
    if (fo::Text* label = counterLabel.Get()) {
        label->SetText(CounterText());
    }
}

fo::GameObject* KillCounter::CurrentTaskObject() const {
    // Stored level 9 gives index 8. The range test runs while the index is still signed, so a
    // stored 0 is caught as -1. An entry that is present but empty returns null without a log
    // line.
    const int index = saved_ints::ReadLevelNumber(GameStore(engine(), kWho)) - 1;
    if (index < 0 || index >= static_cast<int>(taskObjects.size())) {
        fo::Log::Errorf("KillCounter: no Tasks entry for level {} ({} entries)", index + 1,
                        taskObjects.size());
        return nullptr;
    }
    return taskObjects[static_cast<std::size_t>(index)].Get();
}

void KillCounter::ShowNotification() {
    if (MissionBanner* banner = run_ ? run_->banner.Get() : nullptr) {
        banner->ShowMissionMessage();
    } else {
        fo::Log::Errorf("{}: the level run has no mission banner; nothing is shown", kWho);
    }
}

void KillCounter::HideNotification() {
    if (MissionBanner* banner = run_ ? run_->banner.Get() : nullptr) {
        banner->Hide();
    } else {
        fo::Log::Errorf("{}: the level run has no mission banner; nothing is hidden", kWho);
    }
}

void KillCounter::LevelComplete() {
    if (!run_ || !run_->levelComplete) {
        fo::Log::Error("KillCounter: no level-complete hook is wired; level complete skipped");
        return;
    }
    run_->levelComplete();
}

void KillCounter::RequestInterstitial() {
    if (!run_) {
        fo::Log::Errorf("{}: no level run; the interstitial request is skipped", kWho);
        return;
    }
    CallHook(run_->requestInterstitial, kWho, "interstitial request");
}
