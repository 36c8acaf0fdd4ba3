/*
 * Turns a JSON document into an AdsContent and later copies the named fields into an AdSettings.
 * Parsing goes top-level key by key, hands lists and the settings object to their own readers, and
 * stops at the first failure, whose text the ContentReader holds. Two tables tie each settings
 * name to a member pointer, and checking, listing and applying all walk these same tables, so a
 * field added to a table is known to all three. Results are built in a local object and moved out
 * only on success, so a failed parse leaves the caller's content untouched.
 */
#include "ads/AdsContent.h"

#include "ads/AdSettings.h"
#include "core/ContentReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace {

using nlohmann::json;

// Pairs the name used in the content with a pointer to the member, so a value found by name can be
// written without a branch per field.
struct PositionField {
    std::string_view name;
    BannersPosition AdSettings::*field;
};

constexpr PositionField kPositionFields[] = {
    {"bannerSimplePosition", &AdSettings::bannerSimplePosition},
    {"bannerSimplePosition02", &AdSettings::bannerSimplePosition02},
    {"bannerRectPosition", &AdSettings::bannerRectPosition},
};

// A primary unit id lives in an AdmobAd record, a second-network id in a plain string.
struct IdField {
    std::string_view name;
    // Exactly one of the two pointers is set in each table entry; `record` is tested first, and
    // `text` is dereferenced only when it is null.
    AdmobAd AdSettings::*record = nullptr;
    std::string AdSettings::*text = nullptr;

    // Gives the string to write wherever the id lives: for "appOpenIOS" the highECPMFloorID inside
    // that record, for "unityAppIDIOS" the member itself.
    std::string& In(AdSettings& settings) const {
        return record ? (settings.*record).highECPMFloorID : settings.*text;
    }
};

// Entries with two values set `record` and leave `text` null; second-network entries must pass
// nullptr first, or the pointer would land in the wrong slot.
const IdField kIdFields[] = {
    {"bannerSimpleAndroid", &AdSettings::bannerSimpleAndroid},
    {"bannerSimpleIOS", &AdSettings::bannerSimpleIOS},
    {"bannerSimpleAndroid02", &AdSettings::bannerSimpleAndroid02},
    {"bannerSimpleIOS02", &AdSettings::bannerSimpleIOS02},
    {"bannerRectAndroid", &AdSettings::bannerRectAndroid},
    {"bannerRectIOS", &AdSettings::bannerRectIOS},
    {"appOpenAndroid", &AdSettings::appOpenAndroid},
    {"appOpenIOS", &AdSettings::appOpenIOS},
    {"interstitialAndroid", &AdSettings::interstitialAndroid},
    {"interstitialIOS", &AdSettings::interstitialIOS},
    {"rewardedInterstitialAndroid", &AdSettings::rewardedInterstitialAndroid},
    {"rewardedInterstitialIOS", &AdSettings::rewardedInterstitialIOS},
    {"rewardedAndroid", &AdSettings::rewardedAndroid},
    {"rewardedIOS", &AdSettings::rewardedIOS},
    {"NativeAdanceID", nullptr, &AdSettings::NativeAdanceID},
    {"unityAppIDAndroid", nullptr, &AdSettings::unityAppIDAndroid},
    {"unityBannerIDAndroid", nullptr, &AdSettings::unityBannerIDAndroid},
    {"unityInterstitialIDAndroid", nullptr, &AdSettings::unityInterstitialIDAndroid},
    {"unityRewardVideoIDAndroid", nullptr, &AdSettings::unityRewardVideoIDAndroid},
    {"unityAppIDIOS", nullptr, &AdSettings::unityAppIDIOS},
    {"unityBannerIDIOS", nullptr, &AdSettings::unityBannerIDIOS},
    {"unityInterstitialIDIOS", nullptr, &AdSettings::unityInterstitialIDIOS},
    {"unityRewardVideoIDIOS", nullptr, &AdSettings::unityRewardVideoIDIOS},
};

// Called for Day, Month and Year, which all have a row in kAdsRanges; the zero range stands in
// only for a field without one.
ContentRange Range(std::string_view field) {
    const ContentRange* range = FindRange(kAdsRanges, field);
    return range ? *range : ContentRange{0, 0};
}

// The empty check comes first because front() on an empty view is undefined; an empty key
// therefore counts as a field name, not a comment.
bool IsComment(std::string_view key) {
    return !key.empty() && key.front() == '_';
}

// Reads a list of lists, such as [["ADMOB", "UNITY"], ["UNITY"]], into two sequences. The outer
// list needs at least one entry, while the lower bound of an inner list is 0.
bool ReadSequences(ContentReader& reader, const json& value, std::string_view path,
                   std::vector<AdNetworkSequence>& out) {
    if (!value.is_array()) {
        return reader.Fail(path, "expected a list of sequences (the game asks for index 0)");
    }
    // `path` is the top-level key here, so it also serves as the name to look up in kAdsRanges.
    const ContentRange* sequenceCount = FindRange(kAdsRanges, path, ContentBound::Entries);
    if (!reader.ListSize(value.size(), path, sequenceCount ? *sequenceCount : ContentRange{})) {
        return false;
    }
    std::vector<AdNetworkSequence> sequences;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = ContentReader::Element(path, i);
        if (!value[i].is_array()) {
            return reader.Fail(at, "expected a list of networks (\"ADMOB\", \"UNITY\")");
        }
        // Inner lists have no key of their own, so they all share the row named "sequence".
        if (!reader.ListSize(value[i].size(), at, EntriesOf(kAdsRanges, "sequence"))) {
            return false;
        }
        AdNetworkSequence sequence;
        for (const json& entry : value[i]) {
            // The type is tested before get, which throws on a JSON value that is not a string; a
            // wrong type and an unknown name then both end in the same error.
            const auto network =
                entry.is_string() ? ParseAdNetwork(entry.get<std::string>()) : std::nullopt;
            if (!network) {
                return reader.Fail(
                    at, fmt::format("{} is not a network; expected \"ADMOB\" or \"UNITY\"",
                                    ContentReader::Quote(entry)));
            }
            sequence.adNetworks.push_back(*network);
        }
        sequences.push_back(std::move(sequence));
    }
    // The list from the document replaces the default sequences as a whole; nothing is appended to
    // them.
    out = std::move(sequences);
    return true;
}

// Writes into `out` as it goes, so a failure can leave it half filled. That is harmless because
// ParseAdsContent passes its local content and drops it on error.
bool ReadSettings(ContentReader& reader, const json& value, AdsContent& out) {
    if (!value.is_object()) {
        return reader.Fail("settings", "expected an object of AdSettings fields");
    }
    for (const auto& entry : value.items()) {
        // Named, not structured bindings: the field tests below capture the key.
        const std::string& key = entry.key();
        const json& item = entry.value();
        const std::string path = ContentReader::Member("settings", key);
        if (IsComment(key)) {
            continue;
        }
        // The tables decide what kind of value a key takes: a position name, an id text, or, when
        // neither table has it, an error.
        if (std::ranges::any_of(kPositionFields, [&](const auto& f) { return f.name == key; })) {
            const auto position =
                item.is_string() ? ParseBannersPosition(item.get<std::string>()) : std::nullopt;
            if (!position) {
                return reader.Fail(path,
                                   "expected Bottom, Top, BottomLeft, BottomRight, TopLeft or "
                                   "TopRight");
            }
            // Overwrites the default for this name only: "bannerRectPosition": "TopRight" replaces
            // BottomLeft, and the other two positions keep theirs.
            out.positions[key] = *position;
        } else if (std::ranges::any_of(kIdFields, [&](const auto& f) { return f.name == key; })) {
            // Indexing creates the map entry before the text is checked, so the reader has a
            // string to fill.
            if (!reader.Text(item, path, out.ids[key])) {
                return false;
            }
        } else {
            return reader.Fail(path, "not an AdSettings field");
        }
    }
    return true;
}

// One top-level field into `content`.
bool ReadField(ContentReader& reader, std::string_view key, const json& value,
               AdsContent& content) {
    if (key == "Day") {
        return reader.Int(value, key, content.Day, Range(key));
    }
    if (key == "Month") {
        return reader.Int(value, key, content.Month, Range(key));
    }
    if (key == "Year") {
        return reader.Int(value, key, content.Year, Range(key));
    }
    if (key == "isTestAds") {
        return reader.Bool(value, key, content.isTestAds);
    }
    if (key == "MenuSceneName") {
        return reader.Text(value, key, content.MenuSceneName);
    }
    if (key == "interstitialAdSequences") {
        return ReadSequences(reader, value, key, content.interstitialAdSequences);
    }
    if (key == "rewardedAdSequences") {
        return ReadSequences(reader, value, key, content.rewardedAdSequences);
    }
    // Reached by elimination, so a key added to the accepted list in ParseAdsContent needs its own
    // branch above, or its value would be read as the settings object.
    return ReadSettings(reader, value, content);  // "settings", the last known field
}

}  // namespace

// Returns nullopt on success, otherwise the reader's error text.
std::optional<std::string> ParseAdsContent(const json& document, std::string_view source,
                                           AdsContent& out) {
    ContentReader reader(source);
    if (!reader.Object(document, "",
                       {"Day", "Month", "Year", "isTestAds", "MenuSceneName",
                        "interstitialAdSequences", "rewardedAdSequences", "settings"})) {
        return reader.error();
    }
    // Starts from the defaults, so a key missing from the document keeps its default value.
    AdsContent content;
    // This JSON type keeps object keys sorted, so with several bad fields the one reported is
    // first in key order, not in file order: Day comes before Year, and both before settings.
    for (const auto& [key, value] : document.items()) {
        if (!IsComment(key) && !ReadField(reader, key, value, content)) {
            return reader.error();
        }
    }
    out = std::move(content);
    return std::nullopt;
}

// Parsing is skipped when the file could not be read; either failure leaves `load.content` at its
// defaults.
AdsContentLoad LoadAdsContent(const std::filesystem::path& file) {
    AdsContentLoad load;
    json document;
    load.error = ContentReader::ReadFile(file, document);
    if (!load.error) {
        load.error = ParseAdsContent(document, file.string(), load.content);
    }
    return load;
}

// The views point at string literals in the tables, so they stay valid for the whole run.
std::vector<std::string_view> AdSettingsFieldNames() {
    std::vector<std::string_view> names;
    for (const auto& f : kPositionFields) {
        names.push_back(f.name);
    }
    for (const auto& f : kIdFields) {
        names.push_back(f.name);
    }
    return names;
}

// Walks the tables rather than the content, so a map key that no table knows is ignored. A default
// AdsContent still writes its three positions but no ids.
void ApplyAdsContentToSettings(const AdsContent& content, AdSettings& settings) {
    for (const auto& f : kPositionFields) {
        // The map's transparent comparison lets find take the string_view without building a
        // string.
        if (auto it = content.positions.find(f.name); it != content.positions.end()) {
            settings.*f.field = it->second;
        }
    }
    for (const auto& f : kIdFields) {
        if (auto it = content.ids.find(f.name); it != content.ids.end()) {
            f.In(settings) = it->second;
        }
    }
}
