#pragma once
// The menu's editor data, read from content/menu.json before any scene is built: the
// entries of the settings lists, the level list's size, the progress bar's total, the
// loading panels' rates and waits and the music volume. The addresses the link controls open
// live in content/store.json.
// Every field is required and checked; the first fault names the file and the field, and
// the binary exits with code 2 rather than run on half-read data.

#include "core/ContentRange.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MenuContent {
    std::vector<std::string> gameModes{"Missions", "Survival"};
    // The platform's graphics quality levels, in their order.
    std::vector<std::string> qualityLevels{"Very Low", "Low",       "Medium",
                                           "High",     "Very High", "Ultra"};
    std::vector<std::string> difficulties{"Easy", "Medium", "Hard"};
    int levelCount = 17;                   // buttons on the level list
    float progressTotalLevels = 16.0f;     // the easy unlock that fills the progress bar
    float loaderWait = 3.0f;               // fill time and hold of a loader outside start-up
    float startupFillRate = 0.1f;          // bar fill per second in the start-up scene
    float startupInterstitialHold = 3.0f;  // start-up cycle: wait, interstitial, wait
    float startupBannerHold = 6.0f;
    float panelModeWait = 3.0f;        // a panel-mode loader shows its panel after this
    float backgroundLayerStep = 1.2f;  // seconds between background layers
    float musicVolume = 0.5f;
};

struct MenuContentLoad {
    MenuContent content;
    std::optional<std::string> error;  // "<file>: <field path>: <what is wrong>"
};

inline constexpr const char* kMenuFile = "menu.json";

// The range of every number and list in menu.json (the waits and rates above 0 as well).
inline constexpr ContentField kMenuRanges[] = {
    {"gameModes", {1, 8}, ContentBound::Entries},
    {"qualityLevels", {1, 16}, ContentBound::Entries},
    {"difficulties", {3, 3}, ContentBound::Entries},
    {"levelCount", {1, 100}},
    {"progressTotalLevels", {1, 100}},
    {"loaderWait", {0, 30}},
    {"startupFillRate", {0, 10}},
    {"startupInterstitialHold", {0, 60}},
    {"startupBannerHold", {0, 60}},
    {"panelModeWait", {0, 30}},
    {"backgroundLayerStep", {0, 100}},
    {"musicVolume", {0, 1}},
};

// The checks on a parsed document; `source` heads each error. On error `out` is untouched.
std::optional<std::string> ParseMenuContent(const nlohmann::json& document, std::string_view source,
                                            MenuContent& out);
// Reads menu.json from `contentDir`. On error `content` keeps the defaults above.
MenuContentLoad LoadMenuContent(const std::filesystem::path& contentDir);
