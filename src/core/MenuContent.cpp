/*
 * Checks the menu document field by field and fills a MenuContent from it. LoadMenuContent reads
 * the file, then ParseMenuContent sends each field through a helper for its type and adds the
 * range checks that the helper lacks. The shared ContentReader records faults, and its state
 * decides the outcome at the end. Values gather in a local copy that replaces the caller's only on
 * success.
 */
#include "core/MenuContent.h"

#include "core/ContentReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Collects the texts in a local list and replaces `out` only when every item was read and the
// count suffices. Two entries with a minimum of 3 give "expected at least 3 entries".
bool TextList(ContentReader& reader, const json& value, std::string_view path, std::size_t minimum,
              std::vector<std::string>& out) {
    std::vector<std::string> items;
    const bool read = reader.List(value, path, [&](const json& item, const std::string& at) {
        std::string text;
        if (!reader.Text(item, at, text)) {
            return false;
        }
        items.push_back(std::move(text));
        return true;
    });
    if (!read) {
        return false;
    }
    if (items.size() < minimum) {
        return reader.Fail(path, fmt::format("expected at least {} entries", minimum));
    }
    out = std::move(items);
    return true;
}

// Zero is refused, and the negated comparison refuses NaN as well. `out` already holds the
// rejected number by then, so callers must pass a draft they drop on failure, as ParseMenuContent
// does.
bool Positive(ContentReader& reader, const json& value, std::string_view path, float& out) {
    if (!reader.Float(value, path, out)) {
        return false;
    }
    if (!(out > 0.0f)) {
        return reader.Fail(path, "expected a number above 0");
    }
    return true;
}

bool Address(ContentReader& reader, const json& value, std::string_view path, std::string& out) {
    if (!reader.Text(value, path, out)) {
        return false;
    }
    if (!out.starts_with("https://") && !out.starts_with("http://") &&
        !out.starts_with("market://")) {
        return reader.Fail(path, "expected an http, https or market address");
    }
    return true;
}

}  // namespace

std::optional<std::string> ParseMenuContent(const json& document, std::string_view source,
                                            MenuContent& out) {
    ContentReader reader(source);
    MenuContent content;
    if (!reader.Object(
            document, "(document)",
            {"gameModes", "qualityLevels", "difficulties", "levelCount", "progressTotalLevels",
             "loaderWait", "startupFillRate", "startupInterstitialHold", "startupBannerHold",
             "panelModeWait", "backgroundLayerStep", "musicVolume", "developerPageUrl",
             "storePageUrl", "privacyPolicyUrl"})) {
        return reader.error();
    }
    auto field = [&](std::string_view key) { return reader.Field(document, "", key); };
    // Once `ok` is false, the remaining value checks are skipped. A missing field only yields a
    // null pointer and leaves `ok` true, which is why the final decision asks the reader and not
    // this flag.
    bool ok = true;
    if (const json* v = field("gameModes")) {
        ok = ok && TextList(reader, *v, "gameModes", 1, content.gameModes);
    }
    if (const json* v = field("qualityLevels")) {
        ok = ok && TextList(reader, *v, "qualityLevels", 1, content.qualityLevels);
    }
    if (const json* v = field("difficulties")) {
        // The stored difficulty indexes easy, medium and hard; the list names exactly those.
        ok = ok && TextList(reader, *v, "difficulties", 3, content.difficulties);
        // TextList has already refused fewer than three entries; this refuses more. A list of four
        // passes there and fails here.
        if (ok && content.difficulties.size() != 3) {
            ok = reader.Fail("difficulties", "expected exactly 3 entries (easy, medium, hard)");
        }
    }
    if (const json* v = field("levelCount")) {
        ok = ok && reader.Int(*v, "levelCount", content.levelCount);
        if (ok && content.levelCount < 1) {
            ok = reader.Fail("levelCount", "expected at least 1 level");
        }
    }
    // Ties a JSON key to the float member it fills, so one loop can apply the same check to all of
    // these numbers. A new one needs a row in the table below and a member with a default in
    // MenuContent.
    struct PositiveField {
        std::string_view key;
        float MenuContent::*member;
    };
    const PositiveField numbers[] = {
        {"progressTotalLevels", &MenuContent::progressTotalLevels},
        {"loaderWait", &MenuContent::loaderWait},
        {"startupFillRate", &MenuContent::startupFillRate},
        {"startupInterstitialHold", &MenuContent::startupInterstitialHold},
        {"startupBannerHold", &MenuContent::startupBannerHold},
        {"panelModeWait", &MenuContent::panelModeWait},
        {"backgroundLayerStep", &MenuContent::backgroundLayerStep},
        {"musicVolume", &MenuContent::musicVolume},
    };
    for (const auto& number : numbers) {
        if (const json* v = field(number.key)) {
            ok = ok && Positive(reader, *v, number.key, content.*number.member);
        }
    }
    // The loop has already refused zero and negative values, so only the upper bound is left: 1.0
    // passes and 1.2 fails. Testing `ok` first keeps this check from running after an earlier
    // failed value.
    if (ok && content.musicVolume > 1.0f) {
        ok = reader.Fail("musicVolume", "expected a volume from 0 to 1");
    }
    if (const json* v = field("developerPageUrl")) {
        ok = ok && Address(reader, *v, "developerPageUrl", content.developerPageUrl);
    }
    if (const json* v = field("storePageUrl")) {
        ok = ok && Address(reader, *v, "storePageUrl", content.storePageUrl);
    }
    if (const json* v = field("privacyPolicyUrl")) {
        ok = ok && Address(reader, *v, "privacyPolicyUrl", content.privacyPolicyUrl);
    }
    // Covers both kinds of fault, a missing field and a bad value. Returning here leaves `out` as
    // the caller passed it.
    if (!reader.ok()) {
        return reader.error();
    }
    out = std::move(content);
    return std::nullopt;
}

MenuContentLoad LoadMenuContent(const std::filesystem::path& contentDir) {
    MenuContentLoad load;
    const std::filesystem::path file = contentDir / kMenuFile;
    json document;
    // A file that cannot be read ends the load here, with `content` still holding the defaults.
    if ((load.error = ContentReader::ReadFile(file, document))) {
        return load;
    }
    load.error = ParseMenuContent(document, file.string(), load.content);
    return load;
}
