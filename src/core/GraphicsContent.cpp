/*
 * Turns the graphics document into quality levels and effect lifetimes. LoadGraphicsContent reads
 * the file and hands the JSON to ParseGraphicsContent, which reads the effects, then the levels,
 * and then checks rules that span several fields. One ContentReader carries the first fault
 * through all of it, and the results stay in locals until everything has passed, so a refused
 * document leaves the caller's content unchanged.
 */
#include "core/GraphicsContent.h"

#include "core/ContentReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using nlohmann::json;

// Reads a required number; both bounds are allowed. The null test before the dereference covers a
// missing field as well as a reader that has already failed.
bool Within(ContentReader& reader, const json& object, std::string_view path, const char* key,
            float least, float most, float& out) {
    const json* value = reader.Field(object, path, key);
    const std::string at = ContentReader::Member(path, key);
    return value && reader.Float(*value, at, out, ContentRange{least, most});
}

// On false, `level` may be filled only in part, so the caller must drop it.
bool ReadLevel(ContentReader& reader, const json& item, const std::string& at,
               fo::GraphicsQuality& level) {
    if (!reader.Object(
            item, at,
            {"shadows", "shadowCount", "drawDistance", "resolutionScale", "effectDetail"})) {
        return false;
    }
    const json* shadows = reader.Field(item, at, "shadows");
    if (!shadows || !reader.Bool(*shadows, ContentReader::Member(at, "shadows"), level.shadows)) {
        return false;
    }
    // Read as a float to share Within, then cut to int: 3.7 becomes 3. The range of 1 to 16 is
    // checked before the cut, so the result is at least 1.
    float count = 0.0f;
    if (!Within(reader, item, at, "shadowCount", 1.0f, 16.0f, count)) {
        return false;
    }
    level.shadowCount = static_cast<int>(count);
    return Within(reader, item, at, "drawDistance", 20.0f, 2000.0f, level.drawDistance) &&
           Within(reader, item, at, "resolutionScale", 0.25f, 1.0f, level.resolutionScale) &&
           Within(reader, item, at, "effectDetail", 0.0f, 1.0f, level.effectDetail);
}

bool ReadEffects(ContentReader& reader, const json& document, fo::EffectLifetimes& out) {
    const json* effects = reader.Field(document, "", "effects");
    if (!effects ||
        !reader.Object(*effects, "effects",
                       {"playerFlash", "playerTracer", "spark", "soldierFlash", "soldierTracer",
                        "blastFlash", "fireball", "debris", "smoke"})) {
        return false;
    }
    // Within writes a float while the lifetimes are doubles, so the value passes through a local
    // and is stored only once it is in range.
    auto seconds = [&](const char* key, double& value) {
        float read = 0.0f;
        if (!Within(reader, *effects, "effects", key, 0.01f, 10.0f, read)) {
            return false;
        }
        value = read;
        return true;
    };
    // The && chain stops at the first bad lifetime, leaving the later ones unread.
    return seconds("playerFlash", out.playerFlash) && seconds("playerTracer", out.playerTracer) &&
           seconds("spark", out.spark) && seconds("soldierFlash", out.soldierFlash) &&
           seconds("soldierTracer", out.soldierTracer) && seconds("blastFlash", out.blastFlash) &&
           seconds("fireball", out.fireball) && seconds("debris", out.debris) &&
           seconds("smoke", out.smoke);
}

}  // namespace

std::optional<std::string> ParseGraphicsContent(const json& document, std::string_view source,
                                                std::size_t levelCount, GraphicsContent& out) {
    ContentReader reader(source);
    std::vector<fo::GraphicsQuality> levels;
    fo::EffectLifetimes effects;
    // Effects come first, so when both parts are faulty it is the effects fault that is reported.
    if (reader.Object(document, "", {"levels", "effects"}) &&
        ReadEffects(reader, document, effects)) {
        if (const json* list = reader.Field(document, "", "levels")) {
            // One per quality level; how many the settings panel lists is checked below.
            reader.List(*list, "levels", ContentRange{1, 16},
                        [&](const json& item, const std::string& at) {
                            fo::GraphicsQuality level;
                            // Returning false makes List record "unreadable entry", but the reader
                            // keeps the precise fault ReadLevel has already set.
                            if (!ReadLevel(reader, item, at, level)) {
                                return false;
                            }
                            levels.push_back(level);
                            return true;
                        });
        }
    }
    // The ok() test matters because a failed read leaves `levels` short, and the count would mean
    // nothing. As the list itself holds 1 to 16 entries, a levelCount of 0 or above 16 can never
    // be met.
    if (reader.ok() && levels.size() != levelCount) {
        reader.Fail("levels", fmt::format("expected {} levels, one per quality level of the "
                                          "settings panel, found {}",
                                          levelCount, levels.size()));
    }
    // The smoke is the last of a blast to clear: the blast is kept while any part of it shows.
    if (reader.ok() && (effects.smoke < effects.fireball || effects.smoke < effects.debris ||
                        effects.smoke < effects.blastFlash)) {
        reader.Fail("effects.smoke",
                    "must last at least as long as the flash, fireball and debris");
    }
    // The spark is held to the longer of the two: with a flash of 0.05 and a tracer of 0.1, it
    // needs at least 0.1.
    if (reader.ok() && effects.spark < std::max(effects.playerFlash, effects.playerTracer)) {
        reader.Fail("effects.spark", "must last at least as long as the player's flash and tracer");
    }
    if (reader.ok() && effects.soldierTracer < effects.soldierFlash) {
        reader.Fail("effects.soldierTracer", "must last at least as long as the soldier's flash");
    }
    if (!reader.ok()) {
        return reader.error();
    }
    // Reached only without a fault, and the one place where `out` is written.
    out.levels = std::move(levels);
    out.effects = effects;
    return std::nullopt;
}

GraphicsContentLoad LoadGraphicsContent(const std::filesystem::path& contentDir,
                                        std::size_t levelCount) {
    GraphicsContentLoad load;
    const std::filesystem::path file = contentDir / kGraphicsFile;
    json document;
    // The assignment is intended: the condition is true when ReadFile returned an error.
    // `load.content` then keeps its default value, as it does when the parse below fails.
    if ((load.error = ContentReader::ReadFile(file, document))) {
        return load;
    }
    load.error = ParseGraphicsContent(document, file.string(), levelCount, load.content);
    return load;
}
