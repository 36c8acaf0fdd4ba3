#include "core/GraphicsContent.h"

#include "core/ContentReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

bool Within(ContentReader& reader, const json& object, std::string_view path, const char* key,
            float least, float most, float& out) {
    const json* value = reader.Field(object, path, key);
    const std::string at = ContentReader::Member(path, key);
    if (!value || !reader.Float(*value, at, out)) {
        return false;
    }
    if (!(out >= least && out <= most)) {
        return reader.Fail(at, fmt::format("expected a number from {} to {}", least, most));
    }
    return true;
}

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
    float count = 0.0f;
    if (!Within(reader, item, at, "shadowCount", 1.0f, 16.0f, count)) {
        return false;
    }
    level.shadowCount = static_cast<int>(count);
    return Within(reader, item, at, "drawDistance", 20.0f, 2000.0f, level.drawDistance) &&
           Within(reader, item, at, "resolutionScale", 0.25f, 1.0f, level.resolutionScale) &&
           Within(reader, item, at, "effectDetail", 0.0f, 1.0f, level.effectDetail);
}

}  // namespace

std::optional<std::string> ParseGraphicsContent(const json& document, std::string_view source,
                                                std::size_t levelCount,
                                                std::vector<fo::GraphicsQuality>& out) {
    ContentReader reader(source);
    std::vector<fo::GraphicsQuality> levels;
    if (reader.Object(document, "", {"levels"})) {
        if (const json* list = reader.Field(document, "", "levels")) {
            reader.List(*list, "levels", [&](const json& item, const std::string& at) {
                fo::GraphicsQuality level;
                if (!ReadLevel(reader, item, at, level)) {
                    return false;
                }
                levels.push_back(level);
                return true;
            });
        }
    }
    if (reader.ok() && levels.size() != levelCount) {
        reader.Fail("levels", fmt::format("expected {} levels, one per quality level of the "
                                          "settings panel, found {}",
                                          levelCount, levels.size()));
    }
    if (!reader.ok()) {
        return reader.error();
    }
    out = std::move(levels);
    return std::nullopt;
}

GraphicsContentLoad LoadGraphicsContent(const std::filesystem::path& contentDir,
                                        std::size_t levelCount) {
    GraphicsContentLoad load;
    const std::filesystem::path file = contentDir / kGraphicsFile;
    json document;
    if ((load.error = ContentReader::ReadFile(file, document))) {
        return load;
    }
    load.error = ParseGraphicsContent(document, file.string(), levelCount, load.levels);
    return load;
}
