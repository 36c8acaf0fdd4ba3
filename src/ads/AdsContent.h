#pragma once
// What content/ads.json sets for the ad layer: the release date, the test-ads choice, the
// scene the start-up timeline loads, the network sequences and the AdSettings fields by
// name. Read with the content reader every content file uses.

#include "ads/AdTypes.h"
#include "core/ContentRange.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AdSettings;

// The defaults are the shipped file's values except the unit ids, which only the file holds.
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
// Writes the positions and ids `content` names into `settings`; the others stay.
void ApplyAdsContentToSettings(const AdsContent& content, AdSettings& settings);

// The range of every number and list in ads.json: the release date is a calendar date, and a
// sequence names at most a few networks (each one an ad request in turn).
inline constexpr ContentField kAdsRanges[] = {
    {"Day", {1, 31}},
    {"Month", {1, 12}},
    {"Year", {2000, 2100}},
    {"interstitialAdSequences", {1, 16}, ContentBound::Entries},
    {"rewardedAdSequences", {1, 16}, ContentBound::Entries},
    {"sequence", {0, 8}, ContentBound::Entries},  // the networks of one sequence
};
