/*
 * Builds a table that joins a JSON file name to its range list and to a closure that runs the
 * matching loader on an already parsed document. A test can loop over the table, change a document
 * within or beyond a listed range, and see whether the loader returns an error or nullopt. Nothing
 * here opens a file: the caller joins a name to the content folder, parses the text and passes the
 * result in with a string view.
 */
#pragma once
// Every content file the game reads, with the loader that checks it and the range table that
// loader reads with: the content-bounds tests walk these, so a file or range added to a
// loader is tested once it is listed here.

#include "ads/AdsContent.h"
#include "automation/bot/BotProfile.h"
#include "core/ContentRange.h"
#include "core/HudLayout.h"
#include "core/MapContent.h"
#include "core/MenuContent.h"
#include "extras/StoreSettings.h"
#include "missions/GameContent.h"
#include "missions/ProgressionContent.h"
#include "shop/ShopContent.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fo::test {

// Built from this header's own path as the compiler saw it, so moving the header to another depth
// breaks the "../../content" step. If that path is relative, the result depends on the working
// directory.
inline const std::filesystem::path kShippedContent =
    std::filesystem::path(__FILE__).parent_path() / "../../content";

struct ContentFile {
    std::string name;  // under content/
    // Only a view: the range table must outlive the entry.
    std::span<const ContentField> ranges;
    // The loader's check of a parsed document; its error, or nullopt.
    std::function<std::optional<std::string>(const nlohmann::json&, std::string_view)> parse;
};

inline std::vector<ContentFile> ContentFiles() {
    using nlohmann::json;
    // kLevelsRanges serves both levels and rewards, and kShopRanges both weapons.json and
    // shop.json, so a range added to either table reaches two entries.
    return {
        {kLevelsFile, kLevelsRanges,
         [](const json& d, std::string_view s) {
             // The output object is local and dropped on return, so only the error leaves and one
             // call can't affect the next.
             GameContent out;
             return ParseLevelsContent(d, s, out);
         }},
        {kRewardsFile, kLevelsRanges,
         [](const json& d, std::string_view s) {
             RewardCatalog out;
             return ParseRewardsContent(d, s, out);
         }},
        {kProgressionFile, kProgressionRanges,
         [](const json& d, std::string_view s) {
             ProgressionContent out;
             return ParseProgressionContent(d, s, kLevelCount, out);
         }},
        {kMenuFile, kMenuRanges,
         [](const json& d, std::string_view s) {
             MenuContent out;
             return ParseMenuContent(d, s, out);
         }},
        {kBaseMapFile, kMapRanges,
         [](const json& d, std::string_view s) {
             MapContent out;
             return ParseMapContent(d, s, out);
         }},
        {kHudFile, kHudRanges,
         [](const json& d, std::string_view s) {
             HudLayout out;
             return ParseHudLayout(d, s, out);
         }},
        {kBotFile, kBotProfileRanges,
         [](const json& d, std::string_view s) {
             std::map<std::string, BotProfile> out;
             return ParseBotProfiles(d, s, out);
         }},
        {"ads.json", kAdsRanges,
         [](const json& d, std::string_view s) {
             AdsContent out;
             return ParseAdsContent(d, s, out);
         }},
        {kStoreFile, kStoreSettingsRanges,
         [](const json& d, std::string_view s) {
             StoreSettings out;
             return ParseStoreSettings(d, s, out);
         }},
        {"weapons.json", kShopRanges,
         [](const json& d, std::string_view s) {
             ShopContent out;
             return ParseWeaponList(d, s, out);
         }},
        {"shop.json", kShopRanges,
         [](const json& d, std::string_view s) {
             ShopContent out;
             return ParseItemStore(d, s, out);
         }},
    };
}

}  // namespace fo::test
