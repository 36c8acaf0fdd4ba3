#pragma once
// The campaign's design tunables (content/progression.json): the reward after each level,
// the difficulties' unlock and promotion steps, the kill bounty, the level-end waits and the
// other waits of a level run.

#include "core/ContentRange.h"
#include "platform/fpskit/weapons/WeaponInventory.h"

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

// The range of every number and list in progression.json. The waits keep a level run
// playable: no briefing, countdown or level-end step a player would take for a hang.
inline constexpr ContentField kProgressionRanges[] = {
    {"rewardAfterLevel", {1, 100}, ContentBound::Entries},
    {"grenadeReward", {1, 100}},
    {"healthBoxReward", {1, 100}},
    {"difficulties", {1, 3}, ContentBound::Entries},
    {"promotionLimit", {0, 100}},
    {"nextDifficulty", {-1, 2}},
    {"lastWeapon", {1, fo::kit::WeaponInventory::kShopWeapons}},
    {"killBounty", {0, 100000}},
    {"beforePanel", {0, 30}},
    {"resultsShown", {0, 30}},
    {"beforeClaim", {0, 30}},
    {"countUp", {0, 30}},
    {"beforeNextButtons", {0, 30}},
    {"taskCountdown", {10, 600}},
    {"briefingCharacter", {0, 0.1}},
    {"briefingLinePause", {0, 5}},
    {"menuInterstitialDelay", {0, 60}},
};

// The checks on the parsed document; `source` heads each error. On error `out` is untouched.
std::optional<std::string> ParseProgressionContent(const nlohmann::json& document,
                                                   std::string_view source, int levelCount,
                                                   ProgressionContent& out);
