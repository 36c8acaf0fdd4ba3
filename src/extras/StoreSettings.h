#pragma once
// The addresses the game opens outside itself, from content/store.json: its own store page,
// the developer's page in the store, the privacy policy, the store site whose app-details
// page the share text points at, and the promoted games of the cross-promotion banner.
// Every address is checked when the file is read: only web pages and the app stores'
// own schemes (http, https, market, itms-apps, itms-appss) are accepted, so a typo or a
// file: address fails the start-up instead of surfacing when a player taps a button.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "core/ContentRange.h"

struct PromotedGame {
    std::string picture;  // sprite name shown on the banner
    std::string address;  // its store page
};

struct StoreSettings {
    std::string storePage;
    std::string developerPage;
    std::string privacyPolicy;
    // Scheme and host only ("https://play.google.com"); the share text adds the details path.
    std::string shareStoreSite;
    std::vector<PromotedGame> promotedGames;
};

struct StoreSettingsLoad {
    StoreSettings settings;
    std::optional<std::string> error;  // "<file>: <field path>: <what is wrong>"
};

inline constexpr const char* kStoreFile = "store.json";

// Reads `file`. On error `settings` is empty.
StoreSettingsLoad LoadStoreSettings(const std::filesystem::path& file);

// The checks on a parsed document; `source` heads each error. On error `out` is untouched.
std::optional<std::string> ParseStoreSettings(const nlohmann::json& document,
                                              std::string_view source, StoreSettings& out);

// The range of every list in store.json: the cross-promotion banner cycles a handful of games.
inline constexpr ContentField kStoreSettingsRanges[] = {
    {"promotedGames", {0, 32}, ContentBound::Entries},
};
