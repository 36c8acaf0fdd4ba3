#pragma once
// The start-up scene (build index 0, "Startup"): the ad manager with its two network
// handlers, the seven primary ad components, the ad settings, the consent component, the
// rewarded-ad loading overlay with its close button and the native-ad canvas, all under
// the manager so they survive every later scene load. The values come from
// content/ads.json (AdsContent), provided to the engine's locator before the scene builds.

#include "ads/AdTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fo {
class Engine;
}

class AdManager;
class AdSettings;

// Everything content/ads.json sets. The defaults are the shipped file's values except the
// unit ids, which only the file holds.
struct AdsContent {
    int Day = 1;
    int Month = 6;
    int Year = 2024;
    bool isTestAds = true;
    std::string MenuSceneName = "Menu";
    std::vector<AdNetworkSequence> interstitialAdSequences{{{AdNetwork::ADMOB, AdNetwork::UNITY}}};
    std::vector<AdNetworkSequence> rewardedAdSequences{{{AdNetwork::ADMOB, AdNetwork::UNITY}}};
    // AdSettings positions by field name ("bannerSimplePosition", ...).
    std::map<std::string, BannersPosition, std::less<>> positions{
        {"bannerSimplePosition", BannersPosition::Bottom},
        {"bannerSimplePosition02", BannersPosition::Top},
        {"bannerRectPosition", BannersPosition::BottomLeft},
    };
    // AdSettings ids by field name ("bannerSimpleAndroid", "unityAppIDAndroid", ...);
    // fields not named keep the settings' empty default.
    std::map<std::string, std::string, std::less<>> ids;
};

struct AdsContentLoad {
    AdsContent content;
    std::optional<std::string> error;  // names the file and the field; content stays default
};

// Every field is checked and unknown ones are refused; keys starting with "_" are comments.
// `source` heads each error ("content/ads.json: settings.bannerRectPosition: ...").
std::optional<std::string> ParseAdsContent(const nlohmann::json& document, std::string_view source,
                                           AdsContent& out);
AdsContentLoad LoadAdsContent(const std::filesystem::path& file);

// The names of the AdSettings fields content may set, positions then ids.
std::vector<std::string_view> AdSettingsFieldNames();
void ApplyAdsContent(const AdsContent& content, AdManager& manager, AdSettings& settings);

inline constexpr int kStartupSceneIndex = 0;
inline constexpr const char* kStartupSceneName = "Startup";

// Builds the scene into the engine now (inside a scene load or a test).
void BuildStartupScene(fo::Engine& engine, const AdsContent& content);
// Registers the scene at build index 0. It builds from the AdsContent service when one is
// provided, else (logged) from the defaults above.
void RegisterStartupScene(fo::Engine& engine);
