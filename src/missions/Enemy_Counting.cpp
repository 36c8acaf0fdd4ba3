/*
 * Keeps the level's enemy and task counts and decides when the level is complete. Start fills the
 * remaining counts from the totals; each death then arrives through EnemyDec and each finished
 * task through TaskDec. A level without tasks completes when the enemies reach zero, one with
 * tasks when TaskLeft does. Wallet, banner and ads are reached through shared helpers, and
 * completion goes out through levelUpHook, which must be set beforehand.
 */
#include "missions/Enemy_Counting.h"

#include "core/Data_Store.h"
#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "core/SharedRef.h"
#include "flow/AdCalls.h"
#include "missions/NotificationController_GamePlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace {

constexpr const char* kBanner = "NotificationController_GamePlay._instace";

}  // namespace

void Enemy_Counting::Awake() {
    _instance = this;
    _fPSPlayer = engine().FindObjectOfType<fo::kit::Player>();
}

void Enemy_Counting::Start() {
    _instance = this;
    // The totals must be set before Start runs, since later changes to them do not reach the
    // remaining counts.
    EnemiesLeft = TotalEnemies;
    TaskLeft = TaskTotal;
    RefreshCounter();
}

void Enemy_Counting::EnemyDec() {
    // The bounty is asked for on every call, even when EnemiesLeft is already 0.
    WithShared(Data_Store::Instance, "Data_Store.Instance", "Enemy_Counting.EnemyDec",
               [](Data_Store& wallet) { wallet.PurchasCoins(kKillBounty); });
    if (EnemiesLeft != 0) {
        --EnemiesLeft;
    }
    if (EnemiesLeft == 0) {
        AllEnemiesDown();
    }
    RefreshCounter();
}

// Runs again for every further death while no enemy is left.
void Enemy_Counting::AllEnemiesDown() {
    // TaskTotal 1 switches on the level's task object now; 2 only shows the banner, and both leave
    // completion to TaskDec.
    switch (TaskTotal) {
        case 0:
            HideNotification();
            LevelUp();
            RequestInterstitial();
            break;
        case 1:
            if (fo::GameObject* task = CurrentTaskObject()) {
                task->SetActive(true);
                ShowNotification();
            }
            break;
        case 2:
            ShowNotification();
            break;
        default:
            break;
    }
}

void Enemy_Counting::TaskDec() {
    if (TaskLeft == 0) {
        return;
    }
    --TaskLeft;
    if (TaskTotal != 0) {
        ShowNotification();
        if (fo::GameObject* task = CurrentTaskObject()) {
            task->SetActive(true);
            ShowNotification();
        }
    }
    // Hiding comes after the calls above, which show the banner for the last task too. With
    // TaskTotal 2, the first call leaves TaskLeft at 1 and the second gets here.
    if (TaskLeft == 0) {
        HideNotification();
        RequestInterstitial();
        LevelUp();
    }
}

void Enemy_Counting::HeadShotsInc() {
    ++Headshots;
}

void Enemy_Counting::GrenadeKillInc() {
    ++GrenadeKill;
}

std::string Enemy_Counting::CounterText() const {
    return fmt::format("{} / {}", EnemiesLeft, TotalEnemies);
}

void Enemy_Counting::RefreshCounter() {
    if (fo::Text* label = TotalEnemiesText.Get()) {
        label->SetText(CounterText());
    }
}

fo::GameObject* Enemy_Counting::CurrentTaskObject() const {
    // The saved level number counts from 1, so level 3 uses Tasks[2]; a stored 0 gives -1 and is
    // refused.
    const int index = GameStore(engine(), "Enemy_Counting").GetInt(SavedKeys::kLevelNumber) - 1;
    if (index < 0 || index >= static_cast<int>(Tasks.size())) {
        fo::Log::Errorf("Enemy_Counting: no Tasks entry for level {} ({} entries)", index + 1,
                        Tasks.size());
        return nullptr;
    }
    return Tasks[static_cast<std::size_t>(index)].Get();
}

void Enemy_Counting::ShowNotification() {
    WithShared(NotificationController_GamePlay::_instace, kBanner, "Enemy_Counting",
               [](NotificationController_GamePlay& banner) { banner.ShowGamePlayNotification(); });
}

void Enemy_Counting::HideNotification() {
    WithShared(NotificationController_GamePlay::_instace, kBanner, "Enemy_Counting",
               [](NotificationController_GamePlay& banner) { banner.HideGamePlayNotification(); });
}

void Enemy_Counting::LevelUp() {
    if (!levelUpHook) {
        fo::Log::Error(
            "Enemy_Counting: levelUpHook is not wired to the level controller; "
            "level complete skipped");
        return;
    }
    levelUpHook();
}

void Enemy_Counting::RequestInterstitial() {
    WithAds(engine(), "Enemy_Counting", [](AdManager& ads) { ads.RequestInterstitial(); });
}
