/*
 * Turns map entries and world positions into a flat radar picture that does not turn with the
 * player, who is at 0 with the range reaching -1 and 1. BaseOutline makes the wall lines in world
 * units; DrawRadar shifts, scales and clips them round the player, and RadarPoint places single
 * points on the same scale, pulling far ones to the edge. World z becomes the picture's y.
 */
#include "flow/RadarPicture.h"

#include "core/MapContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

bool OnOutline(std::string_view kind) {
    return kind == "wall" || kind == "fence" || kind == "building";
}

// Liang-Barsky: the part of a-b inside the square -1..1, if any.
std::optional<GroundSegment> ClipToSquare(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    float t0 = 0.0f;
    float t1 = 1.0f;
    const std::array<float, 4> p{-d.x, d.x, -d.y, d.y};
    const std::array<float, 4> q{a.x + 1.0f, 1.0f - a.x, a.y + 1.0f, 1.0f - a.y};
    for (std::size_t i = 0; i < 4; ++i) {
        // Parallel to this edge, so there is no crossing to compute: the line is dropped if it
        // lies outside and otherwise left to the other edges.
        if (std::abs(p[i]) < 1e-9f) {
            if (q[i] < 0.0f) {
                return std::nullopt;
            }
            continue;
        }
        // From (0, 0) to (2, 0) the right edge gives t = 1 / 2, so t1 becomes 0.5 and the piece
        // kept is (0, 0) to (1, 0).
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return std::nullopt;
        }
    }
    return GroundSegment{a + d * t0, a + d * t1};
}

}  // namespace

std::vector<GroundSegment> BaseOutline(const MapContent& map) {
    std::vector<GroundSegment> outline;
    for (const MapEntry& entry : map.entries) {
        if (!OnOutline(entry.kind)) {
            continue;
        }
        // The footprint's corners, turned by the entry's yaw (compass: clockwise from above).
        const float yaw = glm::radians(entry.yaw);
        // With yaw 90, east becomes (0, -1) and north (1, 0), so the entry's z size runs along
        // world x.
        const glm::vec2 east(std::cos(yaw), -std::sin(yaw));
        const glm::vec2 north(std::sin(yaw), std::cos(yaw));
        const glm::vec2 centre(entry.position.x, entry.position.z);
        const glm::vec2 half(entry.size.x * 0.5f, entry.size.z * 0.5f);
        const std::array<glm::vec2, 4> corners{
            centre - east * half.x - north * half.y, centre + east * half.x - north * half.y,
            centre + east * half.x + north * half.y, centre - east * half.x + north * half.y};
        for (std::size_t i = 0; i < 4; ++i) {
            outline.push_back({corners[i], corners[(i + 1) % 4]});
        }
    }
    return outline;
}

glm::vec2 RadarPoint(glm::vec3 world, glm::vec3 centre, float range, bool* onEdge) {
    glm::vec2 at = glm::vec2(world.x - centre.x, world.z - centre.z) / std::max(range, 0.001f);
    const float reach = std::max(std::abs(at.x), std::abs(at.y));
    const bool beyond = reach > 1.0f;
    // Dividing both by the larger keeps the direction: (2, 1) lands at (1, 0.5). A point exactly
    // on the edge is not beyond.
    if (beyond) {
        at /= reach;
    }
    if (onEdge) {
        *onEdge = beyond;
    }
    return at;
}

RadarPicture DrawRadar(const std::vector<GroundSegment>& outline, glm::vec3 position,
                       glm::vec3 forward, float range) {
    RadarPicture picture;
    DrawRadar(outline, position, forward, range, picture);
    return picture;
}

void DrawRadar(const std::vector<GroundSegment>& outline, glm::vec3 position, glm::vec3 forward,
               float range, RadarPicture& picture) {
    // Cleared in place, so a picture reused every frame keeps its storage.
    picture.outline.clear();
    picture.marks.clear();
    picture.heading = {0.0f, 1.0f};
    const glm::vec2 centre(position.x, position.z);
    const float scale = 1.0f / std::max(range, 0.001f);
    for (const GroundSegment& piece : outline) {
        if (auto clipped = ClipToSquare((piece.a - centre) * scale, (piece.b - centre) * scale)) {
            picture.outline.push_back(*clipped);
        }
    }
    const glm::vec2 ahead(forward.x, forward.z);
    // Looking straight up or down leaves no ground direction to normalize, and the heading stays
    // at (0, 1).
    if (glm::length(ahead) > 1e-6f) {
        picture.heading = glm::normalize(ahead);
    }
}
