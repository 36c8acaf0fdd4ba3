/*
 * Turns a JSON map document into the list of entries the world is built from. LoadMapContent reads
 * the file and hands the document to ParseMapContent, which runs Entry on each list element and
 * refuses repeated names. One ContentReader holds the fault for the whole parse, so the helpers
 * just return false and ParseMapContent returns the reader's error. Entries gather in a local map
 * that replaces the caller's only once everything has passed.
 */
#include "core/MapContent.h"

#include "core/ContentReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <set>

using nlohmann::json;

namespace {

// Runs at compile time, so the field name must be a constant.
consteval ContentRange Range(std::string_view field) {
    return RangeOf(kMapRanges, field);
}

constexpr std::array<std::string_view, 4> kPrimitives{"Cube", "Cylinder", "Sphere", "Capsule"};

// Writes into `out` as it goes, so after false it may be half filled; the caller drops it.
bool Entry(ContentReader& r, const json& value, const std::string& path, MapEntry& out) {
    if (!r.Object(value, path,
                  {"name", "kind", "shape", "position", "size", "yaw", "color", "collider",
                   "navObstacle"})) {
        return false;
    }
    auto field = [&](std::string_view key) { return r.Field(value, path, key); };
    auto at = [&](std::string_view key) { return ContentReader::Member(path, key); };
    // Each lookup runs only if the one before it found its field, so a non-null `obstacle` proves
    // all eight pointers are set and the reads below may dereference them.
    const json* name = field("name");
    const json* kind = name ? field("kind") : nullptr;
    const json* shape = kind ? field("shape") : nullptr;
    const json* position = shape ? field("position") : nullptr;
    const json* size = position ? field("size") : nullptr;
    const json* color = size ? field("color") : nullptr;
    const json* collider = color ? field("collider") : nullptr;
    const json* obstacle = collider ? field("navObstacle") : nullptr;
    if (!obstacle || !r.Text(*name, at("name"), out.name) || !r.Text(*kind, at("kind"), out.kind) ||
        !r.Text(*shape, at("shape"), out.shape) ||
        !r.Vec3(*position, at("position"), out.position, Range("position")) ||
        !r.Vec3(*size, at("size"), out.size, Range("size")) ||
        !r.Vec3(*color, at("color"), out.color, Range("color")) ||
        !r.Bool(*collider, at("collider"), out.collider) ||
        !r.Bool(*obstacle, at("navObstacle"), out.navObstacle)) {
        return false;
    }
    // The one field an entry may leave out; it then keeps MapEntry's yaw of 0.
    if (value.contains("yaw") && !r.Float(value["yaw"], at("yaw"), out.yaw, Range("yaw"))) {
        return false;
    }
    if (out.name.empty() || out.name.find('/') != std::string::npos) {
        return r.Fail(at("name"), "must be a non-empty object name without '/'");
    }
    if (out.shape.empty()) {
        return r.Fail(at("shape"), "must name a primitive or a mesh");
    }
    // The range for size starts at 0, so a flat box such as 4 by 0 by 4 needs this further check.
    // Written as a negation, it refuses NaN too.
    if (!(out.size.x > 0.0f && out.size.y > 0.0f && out.size.z > 0.0f)) {
        return r.Fail(at("size"), "every side must be positive");
    }
    // Of the four combinations only this one is refused; a collider that is not an obstacle
    // passes.
    if (out.navObstacle && !out.collider) {
        return r.Fail(at("navObstacle"), "only an entry with a collider can be an obstacle");
    }
    return true;
}

}  // namespace

// Linear search by exact name. The pointer leads into `entries`, so adding or removing entries can
// leave it dangling.
const MapEntry* MapContent::Find(std::string_view name) const {
    for (const MapEntry& entry : entries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// The match is exact and case-sensitive: "Cube" is a primitive, "cube" counts as a mesh name.
bool IsPrimitiveShape(std::string_view shape) {
    for (std::string_view primitive : kPrimitives) {
        if (primitive == shape) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> ParseMapContent(const json& document, std::string_view source,
                                           MapContent& out) {
    ContentReader r(source);
    MapContent map;
    if (!r.Object(document, "", {"entries"})) {
        return r.error();
    }
    const json* entries = r.Field(document, "", "entries");
    std::set<std::string> names;
    const bool read = entries && r.List(*entries, "entries", EntriesOf(kMapRanges, "entries"),
                                        [&](const json& v, const std::string& path) {
                                            MapEntry entry;
                                            if (!Entry(r, v, path, entry)) {
                                                return false;
                                            }
                                            // The set keeps its own copy of the name, so moving
                                            // the entry into the map below does not disturb later
                                            // comparisons.
                                            if (!names.insert(entry.name).second) {
                                                return r.Fail(ContentReader::Member(path, "name"),
                                                              ContentReader::Quote(entry.name) +
                                                                  " is used by an earlier entry");
                                            }
                                            map.entries.push_back(std::move(entry));
                                            return true;
                                        });
    // Covers both a missing list and a fault inside it.
    if (!read) {
        return r.error();
    }
    out = std::move(map);
    return std::nullopt;
}

MapContentLoad LoadMapContent(const std::filesystem::path& file) {
    MapContentLoad load;
    json document;
    if ((load.error = ContentReader::ReadFile(file, document))) {
        return load;
    }
    if (auto error = ParseMapContent(document, file.string(), load.map)) {
        load.error = std::move(error);
    }
    return load;
}
