#pragma once
// What the radar shows, worked out apart from any drawing: a square map centred on the
// player with north up (x east, y north = world +Z, -1..1 across radarRange each way), the
// base's outline (its walls, fences and building footprints from the map content) clipped
// to the square, the player's heading, and the marks (mission objects by their minimap
// markers' icons, the last enemies when they are given away).

#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

struct MapContent;

namespace fo::packages {
class MinimapMarker;
}

// A straight piece of outline on the ground (world x, z).
struct GroundSegment {
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
};

// The outline the radar draws: the edges of every wall, fence and building footprint.
std::vector<GroundSegment> BaseOutline(const MapContent& map);

struct RadarMark {
    glm::vec2 at{0.0f};  // on the map, -1..1
    std::string icon;    // sprite name
    fo::Color color = fo::Color::White();
    bool onEdge = false;  // beyond the range: held on the map's edge, pointing the way
    const fo::packages::MinimapMarker* marker = nullptr;  // null for a last enemy's mark
};

struct RadarPicture {
    std::vector<GroundSegment> outline;  // on the map, -1..1, clipped to the square
    glm::vec2 heading{0.0f, 1.0f};       // unit: where the player looks, on the map
    std::vector<RadarMark> marks;
};

// Where a world point lands on a map of `range` around `centre`; beyond the square it is
// held on the edge (as the minimap package holds its marks) and `onEdge` is set.
glm::vec2 RadarPoint(glm::vec3 world, glm::vec3 centre, float range, bool* onEdge = nullptr);

// The outline and heading for a player at `position` looking along `forward`, into `out`
// (emptied first; its lists keep their storage from frame to frame). Marks are added by the
// caller.
void DrawRadar(const std::vector<GroundSegment>& outline, glm::vec3 position, glm::vec3 forward,
               float range, RadarPicture& out);
RadarPicture DrawRadar(const std::vector<GroundSegment>& outline, glm::vec3 position,
                       glm::vec3 forward, float range);
