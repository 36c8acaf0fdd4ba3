#include "missions/KillCounter.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "core/SharedRef.h"
#include "core/Wallet.h"
#include "flow/AdCalls.h"
#include "missions/MissionBanner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace {

constexpr const char* kBanner = "MissionBanner._instace";

}  // namespace

void KillCounter::Awake() {
    _instance = this;
    _fPSPlayer = engine().FindObjectOfType<fo::kit::Player>();
}

void KillCounter::Start() {
    _instance = this;
    EnemiesLeft = TotalEnemies;
    TaskLeft = TaskTotal;
    RefreshCounter();
}

void KillCounter::EnemyDec() {
    WithShared(Wallet::Instance, "Wallet.Instance", "KillCounter.EnemyDec",
               [](Wallet& wallet) { wallet.PurchasCoins(kKillBounty); });
    if (EnemiesLeft != 0) {
        --EnemiesLeft;
    }
    if (EnemiesLeft == 0) {
        AllEnemiesDown();
    }
    RefreshCounter();
}

// Runs again for every further death while no enemy is left.
void KillCounter::AllEnemiesDown() {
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

void KillCounter::TaskDec() {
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
    if (TaskLeft == 0) {
        HideNotification();
        RequestInterstitial();
        LevelUp();
    }
}

void KillCounter::HeadShotsInc() {
    ++Headshots;
}

void KillCounter::GrenadeKillInc() {
    ++GrenadeKill;
}

std::string KillCounter::CounterText() const {
    return fmt::format("{} / {}", EnemiesLeft, TotalEnemies);
}

void KillCounter::RefreshCounter() {
    if (fo::Text* label = TotalEnemiesText.Get()) {
        label->SetText(CounterText());
    }
}

fo::GameObject* KillCounter::CurrentTaskObject() const {
    const int index = GameStore(engine(), "KillCounter").GetInt(SavedKeys::kLevelNumber) - 1;
    if (index < 0 || index >= static_cast<int>(Tasks.size())) {
        fo::Log::Errorf("KillCounter: no Tasks entry for level {} ({} entries)", index + 1,
                        Tasks.size());
        return nullptr;
    }
    return Tasks[static_cast<std::size_t>(index)].Get();
}

void KillCounter::ShowNotification() {
    WithShared(MissionBanner::_instace, kBanner, "KillCounter",
               [](MissionBanner& banner) { banner.ShowGamePlayNotification(); });
}

void KillCounter::HideNotification() {
    WithShared(MissionBanner::_instace, kBanner, "KillCounter",
               [](MissionBanner& banner) { banner.HideGamePlayNotification(); });
}

void KillCounter::LevelUp() {
    if (!levelUpHook) {
        fo::Log::Error(
            "KillCounter: levelUpHook is not wired to the level controller; "
            "level complete skipped");
        return;
    }
    levelUpHook();
}

void KillCounter::RequestInterstitial() {
    WithAds(engine(), "KillCounter", [](AdManager& ads) { ads.RequestInterstitial(); });
}
