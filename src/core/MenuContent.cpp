/*
 * Reads the menu's settings from JSON and checks them before any reach the caller. LoadMenuContent
 * builds the path and reads the file, then ParseMenuContent checks the text lists, the level count
 * and a table of numbers that must lie above 0. Values are written to a local MenuContent and
 * moved out at the end, so a fault leaves the caller's copy as it was. All limits come from
 * kMenuRanges, looked up by the same key that names the field in the document.
 */
#include "core/MenuContent.h"

#include "core/ContentReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Looked up at run time, because Positive passes its path in as the field name. A key with no
// table entry gets 0 to 0, which holds no number that Positive accepts, so a new number needs its
// row in kMenuRanges as well.
ContentRange Range(std::string_view field) {
    const ContentRange* range = FindRange(kMenuRanges, field);
    return range ? *range : ContentRange{0, 0};
}

// `path` is both the place named in errors and the key of the list's length limits. Items gather
// in a local list, so `out` keeps its old entries unless the whole list reads well.
bool TextList(ContentReader& reader, const json& value, std::string_view path,
              std::vector<std::string>& out) {
    std::vector<std::string> items;
    const ContentRange* entries = FindRange(kMenuRanges, path, ContentBound::Entries);
    const bool read = reader.List(value, path, entries ? *entries : ContentRange{},
                                  [&](const json& item, const std::string& at) {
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
    out = std::move(items);
    return true;
}

// The table's ranges include 0 as their lower end, so 0 is refused separately: a loaderWait of 0
// lies within 0 to 30 but fails here.
bool Positive(ContentReader& reader, const json& value, std::string_view path, float& out) {
    if (!reader.Float(value, path, out, Range(path))) {
        return false;
    }
    if (!(out > 0.0f)) {
        return reader.Fail(path, "expected a number above 0");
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
             "panelModeWait", "backgroundLayerStep", "musicVolume"})) {
        return reader.error();
    }
    auto field = [&](std::string_view key) { return reader.Field(document, "", key); };
    // Once a value has failed, `ok` keeps the later values from being read, though their fields
    // are still looked up.
    bool ok = true;
    if (const json* v = field("gameModes")) {
        ok = ok && TextList(reader, *v, "gameModes", content.gameModes);
    }
    if (const json* v = field("qualityLevels")) {
        ok = ok && TextList(reader, *v, "qualityLevels", content.qualityLevels);
    }
    if (const json* v = field("difficulties")) {
        // The stored difficulty indexes easy, medium and hard; the list names exactly those.
        ok = ok && TextList(reader, *v, "difficulties", content.difficulties);
    }
    if (const json* v = field("levelCount")) {
        ok = ok && reader.Int(*v, "levelCount", content.levelCount, Range("levelCount"));
    }
    // Pairs a key with the member it fills, so one loop can read all the numbers that share the
    // above-0 rule.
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
    // A missing field skips its block without clearing `ok`, so the outcome is taken from the
    // reader.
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
    // The assignment is also the test: an empty optional means the file was read and parsing may
    // go on.
    if ((load.error = ContentReader::ReadFile(file, document))) {
        return load;
    }
    load.error = ParseMenuContent(document, file.string(), load.content);
    return load;
}
