#pragma once
// The scene's kill and task counter: it decides when a level is complete. Each soldier death
// (and each aircraft destroyed) pays the kill bounty and counts the enemies down; with the
// last one down, a level without tasks completes, otherwise the level's task object is
// brought in and the mission banner names it. Each task done counts the tasks down; the last
// one completes the level. The counter label reads "<left> / <total>".
//
// It reaches the wallet and the mission banner through the level run it is made with, and
// tells the level controller and the ad layer through the run's hooks. A missing part or
// hook is logged and skipped. Creation order: the counter before the layout (LevelLayout),
// which sets the totals from the level content when it is created.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace fo {
class GameObject;
class Text;
}  // namespace fo

struct LevelRun;

class KillCounter : public fo::Component {
public:
    explicit KillCounter(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    // ---- the level's totals and what is left ------------------------------------------
    int totalEnemies = 0;
    int enemiesLeft = 0;
    int taskTotal = 0;
    int tasksLeft = 0;
    // ---- the run's tallies ----------------------------------------------------------------
    int headShots = 0;
    int grenadeKills = 0;
    // ---- set by the scene -------------------------------------------------------------
    fo::Ref<fo::Text> counterLabel;
    // Per level (stored level number minus 1): the task object activated when the level's
    // task becomes available; entries may be empty.
    std::vector<fo::Ref<fo::GameObject>> taskObjects;
    float killBounty = 0.0f;  // coins per enemy down (content)

    // One enemy died (a soldier's death event, a destroyed aircraft).
    void OnEnemyDown();
    // One mission task was done; ignored when none is open.
    void OnTaskDone();
    void OnHeadShot();
    void OnGrenadeKill();

    // The counter label's text, "3 / 7".
    std::string CounterText() const;

    std::string TypeName() const override { return "KillCounter"; }

protected:
    void Start() override;

private:
    void AllEnemiesDown();
    void RefreshCounter();
    // The taskObjects entry of the stored level, or null.
    fo::GameObject* CurrentTaskObject() const;
    void ShowNotification();
    void HideNotification();
    void LevelComplete();
    void RequestInterstitial();

    std::shared_ptr<LevelRun> run_;
};
