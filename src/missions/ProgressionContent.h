#pragma once
// The campaign's design tunables (content/progression.json): the reward after each level,
// the difficulties' unlock and promotion steps, the kill bounty, the level-end waits and the
// other waits of a level run.

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What completing a level gives. The names are the content's.
enum class LevelReward { None, Grenades, HealthBoxes, NextWeapon, Congratulations, RatingQuestion };
std::string_view ToString(LevelReward reward);
std::optional<LevelReward> ParseLevelReward(std::string_view name);

// One difficulty: the stored key counting its unlocked levels, the unlock count at which the
// player moves on (0: never), and the difficulty moved on to.
struct DifficultyStep {
    std::string unlockKey;
    int promotionLimit = 0;
    int nextDifficulty = -1;
};

// Seconds of game time the level-complete sequence waits.
struct LevelEndWaits {
    double beforePanel = 0.0;        // level complete to the level-complete panel
    double resultsShown = 0.0;       // the objective results before the coin figures
    double beforeClaim = 0.0;        // the coin count-up to the claim button
    double countUp = 0.0;            // length of each coin count-up
    double beforeNextButtons = 0.0;  // the stars to the next / replay / menu buttons
};

// Seconds of game time the other waits of a level run take.
struct RunTimings {
    float taskCountdown = 0.0f;      // a mission task's countdown
    double briefingCharacter = 0.0;  // each character the briefing types
    double briefingLinePause = 0.0;  // between the briefing's lines
    int menuInterstitialDelay = 0;   // the interstitial asked for after leaving to the menu
};

struct ProgressionContent {
    std::vector<LevelReward> rewardAfterLevel;        // level L at L - 1
    LevelReward rewardOnceRated = LevelReward::None;  // instead of the rating question
    int grenadeReward = 0;                            // grenades a Grenades reward gives
    int healthBoxReward = 0;                          // health boxes a HealthBoxes reward gives
    std::vector<DifficultyStep> difficulties;         // by the stored "Difficulty"
    int lastWeapon = 0;                               // weapon numbers run 1 to this
    float killBounty = 0.0f;                          // coins per enemy down
    LevelEndWaits levelEnd;
    RunTimings timings;
};

inline constexpr const char* kProgressionFile = "progression.json";

// The checks on the parsed document; `source` heads each error. On error `out` is untouched.
std::optional<std::string> ParseProgressionContent(const nlohmann::json& document,
                                                   std::string_view source, int levelCount,
                                                   ProgressionContent& out);
