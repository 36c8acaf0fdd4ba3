#pragma once
// The base map the levels share (content/maps/base.json): every piece of the world as one
// entry with its scene object name, what it is (ground, building, wall, cover, crate, ...),
// its look (a primitive shape or a named mesh), the centre and size of its box, its turn
// about the vertical axis, its colour, whether it has a collider and whether the soldiers'
// navigation mesh goes around it. The map is built from this alone; levels place their
// spawn, soldiers, patrols, pickups and barrels on it (see MapPlacement.h).

#include "core/ContentRange.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MapEntry {
    std::string name;
    std::string kind;
    std::string shape;         // "Cube", "Cylinder", "Sphere", "Capsule", or a mesh name
    glm::vec3 position{0.0f};  // centre of the entry's box
    glm::vec3 size{1.0f};      // full extent along its own axes
    float yaw = 0.0f;          // degrees about +Y
    glm::vec3 color{1.0f};     // red, green, blue, 0..1
    bool collider = true;
    // Baked into the navigation mesh (walked on or around). A collider that is not an
    // obstacle (a chain-link fence) stops bodies, not soldiers' plans nor bullets.
    bool navObstacle = true;
};

struct MapContent {
    std::vector<MapEntry> entries;

    const MapEntry* Find(std::string_view name) const;
};

struct MapContentLoad {
    MapContent map;
    std::optional<std::string> error;  // "<file>: <field path>: <what is wrong>"
};

inline constexpr const char* kBaseMapFile = "maps/base.json";

// The range of every number and list in a map file: a map a few hundred units across, built
// from up to a few thousand pieces.
inline constexpr ContentField kMapRanges[] = {
    {"entries", {1, 4000}, ContentBound::Entries},
    {"position", {-500, 500}},
    {"size", {0, 1000}},
    {"yaw", {-360, 360}},
    {"color", {0, 1}},
};

// The shapes MeshRenderer draws itself; any other shape names a mesh.
bool IsPrimitiveShape(std::string_view shape);

MapContentLoad LoadMapContent(const std::filesystem::path& file);
std::optional<std::string> ParseMapContent(const nlohmann::json& document, std::string_view source,
                                           MapContent& out);
