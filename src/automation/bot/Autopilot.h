#pragma once
// The autopilot: plays the game from where it is (the start-up scene, the menu or a level)
// through the real screens as a player does, with the on-screen controls only: it answers
// the consent form, closes full-screen ads by their X once it shows, sets the difficulty in
// the settings, picks each level on the level list, reads the briefing, chooses automatic
// fire, plays (BotPilot), claims the rewards and goes on to the next level. Each level run
// ends in a LevelReport.

#include "automation/bot/BotHands.h"
#include "automation/bot/BotPilot.h"
#include "automation/bot/BotProfile.h"
#include "automation/bot/LevelReport.h"
#include "platform/engine/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fo {
class Engine;
}

namespace fo::automation {

struct AutopilotPlan {
    std::vector<int> levels{1};  // played in this order
    int difficulty = 0;          // 0 easy, 1 medium, 2 hard
    int runs = 1;                // tries of each level before the campaign stops
    double levelSeconds = 900;   // real time from the briefing before a level is unfinished
};

class Autopilot {
public:
    Autopilot(Engine& engine, const BotProfile& profile, AutopilotPlan plan);
    ~Autopilot();

    // One frame's decisions, before the engine runs the frame of `dt` seconds. False once the
    // plan is played out (or cannot go on).
    bool Step(float dt);

    // Called with each level run's report as it ends.
    std::function<void(const LevelReport&)> onReport;
    const std::vector<LevelReport>& reports() const { return reports_; }
    // Why the autopilot stopped before the plan was done, or empty.
    const std::string& stoppedBecause() const { return stopped_; }

private:
    bool AnswerOverlays();
    void PlayMenu();
    void PlayLevelScreens(float dt);
    bool ChooseDifficulty();
    bool TapLevelButton(int level);
    void BeginRun(int level);
    void EndRun(const std::string& outcome);
    bool Shown(const std::string& path) const;
    bool TapIfShown(const std::string& path);
    int StoredInt(const char* key, int fallback) const;
    int Coins() const;
    std::vector<bool> Objectives();

    Engine& engine_;
    const BotProfile& profile_;
    AutopilotPlan plan_;
    BotHands hands_;
    BotPilot pilot_;
    std::size_t next_ = 0;  // the plan's level it is after
    int level_ = 0;         // and its number
    int tries_ = 0;
    std::optional<LevelReport> run_;
    double runStart_ = 0.0;
    int coinsAtStart_ = 0;
    double nextTapAt_ = 0.0;  // a player's pause between taps (real time)
    std::string scene_;
    bool wasDead_ = false;
    bool done_ = false;
    std::string stopped_;
    std::vector<LevelReport> reports_;
    Subscription shots_;
    Subscription hits_;
};

}  // namespace fo::automation
