#include "missions/MapPlacement.h"

#include "platform/engine/Log.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

// A standing body: soldiers and the player are about this wide and tall.
constexpr float kBodyRadius = 0.3f;
constexpr float kBodyBottom = 0.05f;  // feet rest on the ground's top face
constexpr float kBodyTop = 1.7f;
// How far a point may be from the mesh and still count as on it: the mesh keeps half a unit
// off walls, so a point that close to one is still reached.
constexpr float kSampleRadius = 3.0f;
constexpr float kOnMeshHorizontal = 0.75f;
constexpr float kOnMeshVertical = 1.0f;

glm::quat YawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

bool BodyInside(const MapEntry& entry, glm::vec3 point) {
    const glm::vec3 local = glm::inverse(YawRotation(entry.yaw)) * (point - entry.position);
    const glm::vec3 half = entry.size * 0.5f;
    const bool across =
        std::abs(local.x) < half.x + kBodyRadius && std::abs(local.z) < half.z + kBodyRadius;
    const bool upDown = local.y + kBodyTop > -half.y && local.y + kBodyBottom < half.y;
    return across && upDown;
}

struct PlacedPoint {
    std::string entry;  // "soldiers[1].patrol[0]"
    glm::vec3 point;
};

std::vector<PlacedPoint> PointsOf(const LevelContent& level) {
    std::vector<PlacedPoint> points{{"spawn.position", level.spawn.position}};
    for (std::size_t s = 0; s < level.soldiers.size(); ++s) {
        const SoldierContent& soldier = level.soldiers[s];
        points.push_back({fmt::format("soldiers[{}].position", s), soldier.position});
        for (std::size_t p = 0; p < soldier.patrol.size(); ++p) {
            points.push_back({fmt::format("soldiers[{}].patrol[{}]", s, p), soldier.patrol[p]});
        }
    }
    for (std::size_t b = 0; b < level.barrels.size(); ++b) {
        points.push_back({fmt::format("barrels[{}]", b), level.barrels[b]});
    }
    for (std::size_t t = 0; t < level.Tasks.size(); ++t) {
        points.push_back({fmt::format("Tasks[{}].position", t), level.Tasks[t].position});
    }
    if (level.aircraft) {
        // The aircraft fly; their next wave walks the mesh like every soldier.
        const std::vector<SoldierContent>& wave = level.aircraft->nextWave;
        for (std::size_t s = 0; s < wave.size(); ++s) {
            points.push_back({fmt::format("aircraft.nextWave[{}].position", s), wave[s].position});
            for (std::size_t p = 0; p < wave[s].patrol.size(); ++p) {
                points.push_back(
                    {fmt::format("aircraft.nextWave[{}].patrol[{}]", s, p), wave[s].patrol[p]});
            }
        }
    }
    return points;
}

bool OnMesh(const fo::NavMesh& mesh, glm::vec3 point) {
    const auto hit = mesh.SamplePosition(point, kSampleRadius);
    if (!hit) {
        return false;
    }
    const glm::vec3 d = hit->position - point;
    return std::hypot(d.x, d.z) <= kOnMeshHorizontal && std::abs(d.y) <= kOnMeshVertical;
}

}  // namespace

std::vector<fo::NavMeshBox> NavigationBoxes(const MapContent& map) {
    std::vector<fo::NavMeshBox> boxes;
    for (const MapEntry& entry : map.entries) {
        if (entry.collider && entry.navObstacle) {
            boxes.push_back({entry.position, YawRotation(entry.yaw), entry.size});
        }
    }
    return boxes;
}

const MapEntry* SolidAt(const MapContent& map, glm::vec3 point) {
    for (const MapEntry& entry : map.entries) {
        if (entry.collider && BodyInside(entry, point)) {
            return &entry;
        }
    }
    return nullptr;
}

namespace {

std::optional<std::string> CheckPoints(const MapContent& map, const GameContent& content,
                                       const fo::NavMesh& mesh, std::string_view levelsSource,
                                       std::string_view mapSource) {
    for (const LevelContent& level : content.levels) {
        const std::vector<PlacedPoint> points = PointsOf(level);
        // One search from the spawn answers for every piece of the level (a path to each
        // cost the launch a few milliseconds).
        std::vector<glm::vec3> targets;
        for (const PlacedPoint& placed : points) {
            targets.push_back(placed.point);
        }
        const std::vector<bool> reached = mesh.Reachable(level.spawn.position, targets);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const PlacedPoint& placed = points[i];
            const glm::vec3 p = placed.point;
            // Named only for an error: every launch checks a few hundred points.
            auto where = [&] {
                return fmt::format("{}: level {}: {} [{}, {}, {}]", levelsSource, level.levelNo,
                                   placed.entry, p.x, p.y, p.z);
            };
            if (const MapEntry* solid = SolidAt(map, p)) {
                return fmt::format("{} lies inside {} of {}", where(), solid->name, mapSource);
            }
            if (!OnMesh(mesh, p)) {
                return fmt::format("{} is off the navigation mesh of {}", where(), mapSource);
            }
            // A mesh island (a roof, the strip outside the walls) is no place for a level's
            // piece: the player could never get there, nor a soldier to the player.
            if (i != 0 && !reached[i]) {
                return fmt::format("{} cannot be reached from the level's spawn on {}", where(),
                                   mapSource);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckLevelPlacement(const MapContent& map, const GameContent& content,
                                               fo::NavMesh& mesh, std::string_view levelsSource,
                                               std::string_view mapSource) {
    const std::vector<fo::NavMeshBox> boxes = NavigationBoxes(map);
    if (!mesh.Build(boxes)) {
        return fmt::format("{}: no navigation mesh can be built from the map", mapSource);
    }
    std::optional<std::string> misplaced = CheckPoints(map, content, mesh, levelsSource, mapSource);
    // A saved mesh is only a shortcut: when the level fails on it, the content is judged on a
    // mesh built afresh, so a bad file is never blamed on the level.
    if (misplaced && mesh.LoadedFromCache()) {
        fo::Log::Warningf("navmesh cache disagrees with the level ({}); building the mesh again",
                          *misplaced);
        if (!mesh.BuildWithoutCache(boxes)) {
            return fmt::format("{}: no navigation mesh can be built from the map", mapSource);
        }
        misplaced = CheckPoints(map, content, mesh, levelsSource, mapSource);
    }
    return misplaced;
}
