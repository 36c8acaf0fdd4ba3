#pragma once
// The scene's kill and task counter: it decides when a level is complete. Each soldier death
// (and each aircraft destroyed) pays 100 coins and counts the enemies down; with the last
// one down, a level without tasks completes, otherwise the level's task object is brought in
// and the mission banner names it. Each task done counts the tasks down; the last one
// completes the level. The counter label reads "<left> / <total>".
//
// Calls out: the wallet (Wallet::Instance), the mission banner
// (MissionBanner::_instace), the ad manager's interstitial request, and the
// level controller's level-complete entry through `levelUpHook`, which the gameplay scene
// wires to LevelController::share->LevelUpMethod(). An empty reference or hook is logged and
// skipped. Creation order: the counter before the layout (LevelLayout), which sets
// the totals from its level table when it is created.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace fo {
class GameObject;
class Text;
namespace kit {
class Player;
}  // namespace kit
}  // namespace fo

class KillCounter : public fo::Component {
public:
    static constexpr float kKillBounty = 100.0f;

    // ---- fields, in the game's declaration order -----------------------------------------
    static inline fo::Ref<KillCounter> _instance;
    int TotalEnemies = 0;
    fo::Ref<fo::Text> TotalEnemiesText;
    int EnemiesLeft = 0;
    int TaskTotal = 0;
    int TaskLeft = 0;
    // Per level (stored level number minus 1): the task object activated when the level's
    // task becomes available; entries may be empty.
    std::vector<fo::Ref<fo::GameObject>> Tasks;
    int Headshots = 0;
    int usedBullets = 0;
    float HealthPercentange = 0.0f;
    int GrenadeKill = 0;
    fo::Ref<fo::kit::Player> _fPSPlayer;  // found when created; not used further

    // Level complete: LevelController::share->LevelUpMethod().
    std::function<void()> levelUpHook;

    // One enemy died (a soldier's death event, a destroyed aircraft).
    void EnemyDec();
    // One mission task was done; ignored when none is open.
    void TaskDec();
    void HeadShotsInc();
    void GrenadeKillInc();

    // The counter label's text, "3 / 7".
    std::string CounterText() const;

    std::string TypeName() const override { return "KillCounter"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void AllEnemiesDown();
    void RefreshCounter();
    // The Tasks entry of the stored level, or null.
    fo::GameObject* CurrentTaskObject() const;
    void ShowNotification();
    void HideNotification();
    void LevelUp();
    void RequestInterstitial();
};
