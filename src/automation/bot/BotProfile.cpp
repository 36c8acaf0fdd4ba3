/*
 * Reads bot profiles from JSON in two layers. LoadBotProfiles turns the file into a document, and
 * ParseBotProfiles checks that document and hands each entry to ReadProfile, which fills one
 * BotProfile field by field. One ContentReader is shared by the whole parse and carries the fault
 * text back. The first fault ends the reading, and a returned string means failure while nullopt
 * means success.
 */
#include "automation/bot/BotProfile.h"

#include "core/ContentReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

using nlohmann::json;

namespace {

// Each key here also needs a branch in FieldOf, a place in the key list of ReadProfile and a row
// in kBotProfileRanges. The order decides which of several faults is met first.
constexpr std::string_view kFields[] = {"reactionSeconds", "turnDegreesPerSecond",
                                        "aimErrorDegrees", "healBelow",
                                        "coverBelow",      "engageDistance"};

float* FieldOf(BotProfile& p, std::string_view key) {
    if (key == "reactionSeconds") {
        return &p.reactionSeconds;
    }
    if (key == "aimErrorDegrees") {
        return &p.aimErrorDegrees;
    }
    if (key == "turnDegreesPerSecond") {
        return &p.turnDegreesPerSecond;
    }
    if (key == "healBelow") {
        return &p.healBelow;
    }
    if (key == "coverBelow") {
        return &p.coverBelow;
    }
    // Whatever matches no branch above lands here, so a key added to kFields without its own
    // branch would overwrite engageDistance.
    return &p.engageDistance;
}

bool ReadProfile(ContentReader& r, const json& value, const std::string& path, BotProfile& out) {
    if (!r.Object(value, path,
                  {"reactionSeconds", "aimErrorDegrees", "turnDegreesPerSecond", "healBelow",
                   "coverBelow", "engageDistance"})) {
        return false;
    }
    for (std::string_view key : kFields) {
        const json* field = r.Field(value, path, key);
        const ContentRange* range = FindRange(kBotProfileRanges, key);
        // The null tests come first because the Float call dereferences both pointers.
        if (!field || !range ||
            !r.Float(*field, ContentReader::Member(path, key), *FieldOf(out, key), *range)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> ParseBotProfiles(const json& document, std::string_view source,
                                            std::map<std::string, BotProfile>& out) {
    ContentReader r(source);
    if (!r.Object(document, "", {"profiles"})) {
        return r.error();
    }
    const json* profiles = r.Field(document, "", "profiles");
    if (!profiles) {
        return r.error();
    }
    if (!profiles->is_object() || profiles->empty()) {
        r.Fail("profiles", "expected an object of one or more profiles");
        return r.error();
    }
    // Profiles gather in a local map, so when the second of two is faulty, `out` keeps its former
    // content instead of receiving the first one.
    std::map<std::string, BotProfile> read;
    for (const auto& [name, value] : profiles->items()) {
        BotProfile profile;
        if (!ReadProfile(r, value, ContentReader::Member("profiles", name), profile)) {
            return r.error();
        }
        read[name] = profile;
    }
    // Replaces the whole map: profiles that `out` held before are dropped, not merged.
    out = std::move(read);
    return std::nullopt;
}

std::optional<std::map<std::string, BotProfile>> LoadBotProfiles(
    const std::filesystem::path& contentDir, std::string* error) {
    const std::filesystem::path file = contentDir / kBotFile;
    json document;
    if (auto why = ContentReader::ReadFile(file, document)) {
        *error = *why;
        return std::nullopt;
    }
    std::map<std::string, BotProfile> profiles;
    if (auto why = ParseBotProfiles(document, kBotFile, profiles)) {
        *error = *why;
        return std::nullopt;
    }
    return profiles;
}
