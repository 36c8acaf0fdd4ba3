/*
 * Reads the store file into a StoreSettings and refuses it if an address or list entry fails its
 * check. LoadStoreSettings reads the JSON and hands it to ParseStoreSettings, which runs a parser
 * made for that one document. The parser's checks share one ContentReader, which holds the error
 * that Parse returns.
 */
#include "extras/StoreSettings.h"

#include "core/ContentReader.h"
#include "extras/AddressOpener.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class StoreSettingsParser {
public:
    explicit StoreSettingsParser(std::string_view source) : in_(source) {}

    std::optional<std::string> Parse(const json& document, StoreSettings& out) {
        if (!in_.Object(document, "",
                        {"storePage", "developerPage", "privacyPolicy", "shareStoreSite",
                         "promotedGames"})) {
            return in_.error();
        }
        // Filled on the side and moved into `out` only after the last check, so a failure halfway
        // leaves the caller's settings as they were.
        StoreSettings settings;
        Address(document, "", "storePage", settings.storePage);
        Address(document, "", "developerPage", settings.developerPage);
        Address(document, "", "privacyPolicy", settings.privacyPolicy);
        // SiteOnly runs only on an address that Address has accepted, so one bad value is not
        // checked twice. The results are dropped here because in_.ok() below decides.
        Address(document, "", "shareStoreSite", settings.shareStoreSite) &&
            SiteOnly(settings.shareStoreSite, "shareStoreSite");
        if (const json* games = in_.Field(document, "", "promotedGames")) {
            in_.List(*games, "promotedGames", EntriesOf(kStoreSettingsRanges, "promotedGames"),
                     [&](const json& value, std::string_view path) {
                         PromotedGame game;
                         if (!Game(value, path, game)) {
                             return false;
                         }
                         // Reached only when both picture and address passed, so the list never
                         // holds a half-filled game.
                         settings.promotedGames.push_back(std::move(game));
                         return true;
                     });
        }
        if (!in_.ok()) {
            return in_.error();
        }
        out = std::move(settings);
        return std::nullopt;
    }

private:
    bool Game(const json& value, std::string_view path, PromotedGame& out) {
        if (!in_.Object(value, path, {"picture", "address"})) {
            return false;
        }
        const std::string at = ContentReader::Member(path, "picture");
        const json* picture = in_.Field(value, path, "picture");
        if (!picture || !in_.Text(*picture, at, out.picture)) {
            return false;
        }
        if (out.picture.empty()) {
            return in_.Fail(at, "expected a picture name");
        }
        return Address(value, path, "address", out.address);
    }

    bool Address(const json& object, std::string_view path, std::string_view key,
                 std::string& out) {
        const json* value = in_.Field(object, path, key);
        const std::string at = ContentReader::Member(path, key);
        if (!value || !in_.Text(*value, at, out)) {
            return false;
        }
        // The address rules live in AddressRefusal, where an empty string means allowed; any other
        // text is the reason and goes into the error.
        if (std::string refusal = AddressRefusal(out); !refusal.empty()) {
            return in_.Fail(at, fmt::format("not an address the game may open: {}", refusal));
        }
        return true;
    }

    // The share text goes to other people's devices, so it is a web address; it appends
    // the details path and the query itself.
    bool SiteOnly(const std::string& site, std::string_view path) {
        if (!site.starts_with("https://") && !site.starts_with("http://")) {
            return in_.Fail(path, "expected an http or https site");
        }
        // The scheme test above guarantees that "://" is found, so the host starts at 8 for https
        // and at 7 for http.
        const std::size_t hostStart = site.find("://") + 3;
        if (site.find_first_of("?#", hostStart) != std::string::npos ||
            site.find('/', hostStart) < site.find_last_not_of('/') + 1) {
            return in_.Fail(path, "expected the store site only (scheme and host, no path)");
        }
        return true;
    }

    ContentReader in_;
};

}  // namespace

std::optional<std::string> ParseStoreSettings(const json& document, std::string_view source,
                                              StoreSettings& out) {
    return StoreSettingsParser(source).Parse(document, out);
}

StoreSettingsLoad LoadStoreSettings(const std::filesystem::path& file) {
    StoreSettingsLoad load;
    json document;
    // The assignment is meant: it stores the read error and tests it, so an unread document is
    // never parsed and settings stays empty.
    if ((load.error = ContentReader::ReadFile(file, document))) {
        return load;
    }
    load.error = ParseStoreSettings(document, file.string(), load.settings);
    return load;
}
