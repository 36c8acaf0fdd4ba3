#include "platform/navigation/RecastBuild.h"

#include "platform/engine/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace fo {
namespace {

constexpr int kVertsPerPoly = 6;
// In square units, whatever the cell: walkable islands smaller than this are dropped (a
// crate's top), regions smaller than the other merged into a neighbour.
constexpr float kMinIslandArea = 1.75f;
constexpr float kMergedRegionArea = 11.0f;
// In units: how far a simplified contour may cut a wall corner (see MakeConfig).
constexpr float kMaxCornerCut = 0.15f;
constexpr unsigned short kWalkableFlag = 1;

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// The box's 6 faces as corner indices (bit 0: +x, bit 1: +y, bit 2: +z) with their outward axis.
struct Face {
    std::array<int, 4> corners;
    glm::vec3 outward;
};
constexpr std::array<Face, 6> kFaces{{
    {{1, 3, 7, 5}, {1, 0, 0}},
    {{0, 4, 6, 2}, {-1, 0, 0}},
    {{2, 6, 7, 3}, {0, 1, 0}},
    {{0, 1, 5, 4}, {0, -1, 0}},
    {{4, 5, 7, 6}, {0, 0, 1}},
    {{0, 2, 3, 1}, {0, 0, -1}},
}};

void AddTriangle(const std::vector<float>& v, int a, int b, int c, const glm::vec3& outward,
                 std::vector<int>& triangles) {
    auto at = [&v](int i) { return glm::vec3(v[3 * i], v[3 * i + 1], v[3 * i + 2]); };
    const glm::vec3 normal = glm::cross(at(b) - at(a), at(c) - at(a));
    if (glm::dot(normal, outward) < 0.0f) {
        std::swap(b, c);  // Recast marks walkable faces by their normal: it must point out
    }
    triangles.insert(triangles.end(), {a, b, c});
}

// What a tile's build has to say, kept until every worker is done so the log reads the
// same, in tile order, whatever the number of threads.
struct LogLine {
    rcLogCategory category;
    std::string text;
};

void Replay(const std::vector<LogLine>& lines) {
    for (const LogLine& line : lines) {
        if (line.category == RC_LOG_ERROR) {
            Log::Error(line.text);
        } else {
            Log::Warning(line.text);
        }
    }
}

// Recast reports through its context; warnings and errors are kept for the engine log.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) {}
    std::vector<LogLine> lines;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR || category == RC_LOG_WARNING) {
            lines.push_back(
                {category, "recast: " + std::string(message, static_cast<std::size_t>(length))});
        }
    }
};

struct Config {
    rcConfig rc{};
    float radius = 0;
    float height = 0;
    float climb = 0;
    int columns = 0;  // tiles along x
    int rows = 0;     // tiles along z
};

Config MakeConfig(const NavMeshBuildSettings& s, const float* bmin, const float* bmax) {
    Config c;
    rcConfig& rc = c.rc;
    const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    rc.cs = RecastCellSize(s, extent);
    if (rc.cs > s.cellSize) {
        Log::Warningf("navmesh: the level is {:.0f} units across; cells grow to {:.2f}", extent,
                      rc.cs);
    }
    rc.ch = s.cellHeight;
    rc.walkableSlopeAngle = s.agentMaxSlope;
    rc.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / rc.ch));
    rc.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / rc.ch));
    rc.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / rc.cs));
    rc.maxEdgeLen = static_cast<int>(12.0f / rc.cs);
    // Contours may cut a wall corner by this much; keeping it under a third of the radius keeps
    // agents a radius off corners (Recast's usual 1.3 cells lets them brush by at 0.7 of it).
    rc.maxSimplificationError = kMaxCornerCut / rc.cs;
    rc.minRegionArea = static_cast<int>(kMinIslandArea / (rc.cs * rc.cs));
    rc.mergeRegionArea = static_cast<int>(kMergedRegionArea / (rc.cs * rc.cs));
    rc.maxVertsPerPoly = kVertsPerPoly;
    rc.detailSampleDist = rc.cs * 6.0f;
    rc.detailSampleMaxError = rc.ch;
    rc.tileSize = RecastTileCells(s);
    // A tile sees this far past its edges, so walls just outside it still erode its floor and
    // its polygons meet the neighbour's at the same vertices.
    rc.borderSize = rc.walkableRadius + 3;
    rc.width = rc.tileSize + 2 * rc.borderSize;
    rc.height = rc.width;
    rcVcopy(rc.bmin, bmin);
    rcVcopy(rc.bmax, bmax);
    int cellsX = 0;
    int cellsZ = 0;
    rcCalcGridSize(bmin, bmax, rc.cs, &cellsX, &cellsZ);
    c.columns = std::max(1, (cellsX + rc.tileSize - 1) / rc.tileSize);
    c.rows = std::max(1, (cellsZ + rc.tileSize - 1) / rc.tileSize);
    c.radius = s.agentRadius;
    c.height = s.agentHeight;
    c.climb = s.agentMaxClimb;
    return c;
}

// The level's triangles, marked walkable or not once for all tiles, with each one's extent
// across the ground so a tile rasterises only those that reach it.
struct LevelTriangles {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    std::vector<std::array<float, 4>> extents;  // min x, min z, max x, max z
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

// A face turned down at the very bottom of the level (the ground's underside) is a ceiling
// over nothing: leaving it out halves the spans of every column the ground covers.
bool UndersideOfTheLevel(const float* a, const float* b, const float* c, float bottom) {
    constexpr float kSlack = 1e-4f;
    const bool atBottom =
        a[1] <= bottom + kSlack && b[1] <= bottom + kSlack && c[1] <= bottom + kSlack;
    float normal[3];
    float ab[3];
    float ac[3];
    rcVsub(ab, b, a);
    rcVsub(ac, c, a);
    rcVcross(normal, ab, ac);
    return atBottom && normal[1] < 0.0f;
}

LevelTriangles MakeLevelTriangles(const std::vector<NavMeshBox>& boxes, float walkableSlope) {
    LevelTriangles level;
    std::vector<int> all;
    TriangulateBoxes(boxes, level.vertices, all);
    const int vertexCount = static_cast<int>(level.vertices.size() / 3);
    rcCalcBounds(level.vertices.data(), vertexCount, level.bmin, level.bmax);
    auto vertex = [&level](int index) {
        return &level.vertices[3 * static_cast<std::size_t>(index)];
    };
    for (std::size_t t = 0; t < all.size(); t += 3) {
        if (!UndersideOfTheLevel(vertex(all[t]), vertex(all[t + 1]), vertex(all[t + 2]),
                                 level.bmin[1])) {
            level.triangles.insert(level.triangles.end(), {all[t], all[t + 1], all[t + 2]});
        }
    }
    const int triangleCount = static_cast<int>(level.triangles.size() / 3);
    level.areas.assign(static_cast<std::size_t>(triangleCount), 0);
    rcContext quiet(false);
    rcMarkWalkableTriangles(&quiet, walkableSlope, level.vertices.data(), vertexCount,
                            level.triangles.data(), triangleCount, level.areas.data());
    level.extents.reserve(static_cast<std::size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        std::array<float, 4> e{1e30f, 1e30f, -1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = vertex(level.triangles[3 * static_cast<std::size_t>(t) + k]);
            e = {std::min(e[0], v[0]), std::min(e[1], v[2]), std::max(e[2], v[0]),
                 std::max(e[3], v[2])};
        }
        level.extents.push_back(e);
    }
    return level;
}

// One finished tile: Detour data (owned until the mesh takes it) or nothing walkable.
struct TileOutput {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    bool failed = false;
    std::vector<LogLine> log;
};

// Voxelises the triangles that reach the tile and carves its walkable surface into
// polygons. Recast's grids live only as long as the tile's build.
bool BuildTilePolygons(RecastLog& ctx, const rcConfig& cfg, const LevelTriangles& level,
                       RcPtr<rcPolyMesh>& poly, RcPtr<rcPolyMeshDetail>& detail) {
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (std::size_t t = 0; t < level.extents.size(); ++t) {
        const auto& e = level.extents[t];
        if (e[0] <= cfg.bmax[0] && e[2] >= cfg.bmin[0] && e[1] <= cfg.bmax[2] &&
            e[3] >= cfg.bmin[2]) {
            tris.insert(tris.end(), &level.triangles[3 * t], &level.triangles[3 * t] + 3);
            areas.push_back(level.areas[t]);
        }
    }
    if (tris.empty()) {
        return true;
    }
    RcPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    {
        RcPtr<rcHeightfield> solid(rcAllocHeightfield());
        if (!solid || !compact ||
            !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                 cfg.ch) ||
            !rcRasterizeTriangles(&ctx, level.vertices.data(),
                                  static_cast<int>(level.vertices.size() / 3), tris.data(),
                                  areas.data(), static_cast<int>(areas.size()), *solid,
                                  cfg.walkableClimb)) {
            return false;
        }
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid,
                                       *compact)) {
            return false;
        }
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return false;
    }
    poly.reset(rcAllocPolyMesh());
    detail.reset(rcAllocPolyMeshDetail());
    {
        RcPtr<rcContourSet> contours(rcAllocContourSet());
        if (!contours || !poly || !detail ||
            !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                             *contours) ||
            !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
            return false;
        }
    }
    return rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist,
                                 cfg.detailSampleMaxError, *detail);
}

bool MakeTileData(const Config& c, int column, int row, rcPolyMesh& poly,
                  const rcPolyMeshDetail& detail, TileOutput& out) {
    for (int i = 0; i < poly.npolys; ++i) {
        if (poly.areas[i] == RC_WALKABLE_AREA) {
            poly.flags[i] = kWalkableFlag;
        }
    }
    dtNavMeshCreateParams params{};
    params.verts = poly.verts;
    params.vertCount = poly.nverts;
    params.polys = poly.polys;
    params.polyAreas = poly.areas;
    params.polyFlags = poly.flags;
    params.polyCount = poly.npolys;
    params.nvp = poly.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = c.height;
    params.walkableRadius = c.radius;
    params.walkableClimb = c.climb;
    params.tileX = column;
    params.tileY = row;
    params.tileLayer = 0;
    rcVcopy(params.bmin, poly.bmin);
    rcVcopy(params.bmax, poly.bmax);
    params.cs = c.rc.cs;
    params.ch = c.rc.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out.log.push_back({RC_LOG_ERROR,
                           "navmesh: Detour refused the polygon mesh (too many "
                           "vertices for one tile?)"});
        return false;
    }
    out.polygons = poly.npolys;
    return true;
}

TileOutput BuildTile(const Config& c, const LevelTriangles& level, int column, int row) {
    rcConfig cfg = c.rc;
    const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = c.rc.bmin[0] + static_cast<float>(column) * tileWidth - border;
    cfg.bmin[2] = c.rc.bmin[2] + static_cast<float>(row) * tileWidth - border;
    cfg.bmax[0] = c.rc.bmin[0] + static_cast<float>(column + 1) * tileWidth + border;
    cfg.bmax[2] = c.rc.bmin[2] + static_cast<float>(row + 1) * tileWidth + border;

    TileOutput out;
    RecastLog ctx;
    RcPtr<rcPolyMesh> poly;
    RcPtr<rcPolyMeshDetail> detail;
    if (!BuildTilePolygons(ctx, cfg, level, poly, detail)) {
        out.failed = true;
    } else if (poly && poly->npolys > 0) {
        out.failed = !MakeTileData(c, column, row, *poly, *detail, out);
    }
    out.log.insert(out.log.begin(), ctx.lines.begin(), ctx.lines.end());
    return out;
}

// Tiles are handed out to the workers one at a time; each writes only its own slot, so the
// mesh is the same whatever the number of threads.
std::vector<TileOutput> BuildTiles(const Config& c, const LevelTriangles& level, int workers) {
    const int count = c.columns * c.rows;
    std::vector<TileOutput> tiles(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            tiles[static_cast<std::size_t>(i)] = BuildTile(c, level, i % c.columns, i / c.columns);
        }
    };
    std::vector<std::thread> helpers;
    const int helperCount = std::clamp(workers, 1, count) - 1;
    helpers.reserve(static_cast<std::size_t>(helperCount));
    for (int i = 0; i < helperCount; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error& error) {
            // Fewer workers build the same mesh, only later.
            Log::Warningf("navmesh: {} tile builders of {} started ({})", i + 1, workers,
                          error.what());
            break;
        }
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    return tiles;
}

int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) {
        ++bits;
    }
    return bits;
}

// Polygon references are 32 bits: the tile index, the polygon within it and a salt of at
// least 10 bits that tells a reference into a since-replaced tile.
constexpr int kReferenceBits = 22;

DtNavMeshPtr MakeDetourMesh(const Config& c, std::vector<TileOutput>& tiles, int& polygons) {
    const int tileBits = BitsFor(static_cast<int>(tiles.size()));
    const int polygonBits = kReferenceBits - tileBits;
    dtNavMeshParams params{};
    rcVcopy(params.orig, c.rc.bmin);
    params.tileWidth = static_cast<float>(c.rc.tileSize) * c.rc.cs;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polygonBits;
    DtNavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("navmesh: Detour could not load the mesh data");
        return nullptr;
    }
    polygons = 0;
    for (TileOutput& tile : tiles) {
        if (!tile.data) {
            continue;
        }
        unsigned char* data = std::exchange(tile.data, nullptr);
        if (tile.polygons > params.maxPolys ||
            dtStatusFailed(mesh->addTile(data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            Log::Error("navmesh: Detour could not load the mesh data");
            return nullptr;
        }
        polygons += tile.polygons;
    }
    return mesh;
}

}  // namespace

float RecastCellSize(const NavMeshBuildSettings& settings, float extent) {
    // A level far larger than planned must not allocate a grid of billions of cells: the cell
    // grows instead (and the mesh gets coarser), with a warning.
    constexpr float kMaxGridCells = 2048.0f;
    return std::max(settings.cellSize, extent / kMaxGridCells);
}

int RecastTileCells(const NavMeshBuildSettings& settings) {
    // Smaller tiles would spend more on their borders than on their insides.
    constexpr int kMinTileCells = 16;
    return std::max(settings.tileCells, kMinTileCells);
}

void DtNavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void TriangulateBoxes(const std::vector<NavMeshBox>& boxes, std::vector<float>& vertices,
                      std::vector<int>& triangles) {
    for (const NavMeshBox& box : boxes) {
        const int base = static_cast<int>(vertices.size() / 3);
        const glm::vec3 half = glm::abs(box.size) * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                  (corner & 4) ? half.z : -half.z);
            const glm::vec3 p = box.position + box.rotation * local;
            vertices.insert(vertices.end(), {p.x, p.y, p.z});
        }
        for (const Face& face : kFaces) {
            const glm::vec3 outward = box.rotation * face.outward;
            const auto& q = face.corners;
            AddTriangle(vertices, base + q[0], base + q[1], base + q[2], outward, triangles);
            AddTriangle(vertices, base + q[0], base + q[2], base + q[3], outward, triangles);
        }
    }
}

RecastResult BuildRecastMesh(const std::vector<NavMeshBox>& boxes,
                             const NavMeshBuildSettings& settings, int workers) {
    RecastResult result;
    if (boxes.empty()) {
        Log::Info("navmesh: no static boxes in this scene; it has no navigation mesh");
        return result;
    }
    const LevelTriangles level = MakeLevelTriangles(boxes, settings.agentMaxSlope);
    const Config config = MakeConfig(settings, level.bmin, level.bmax);

    std::vector<TileOutput> tiles = BuildTiles(config, level, workers);
    bool failed = false;
    bool walkable = false;
    for (const TileOutput& tile : tiles) {
        Replay(tile.log);
        failed = failed || tile.failed;
        walkable = walkable || tile.polygons > 0;
    }
    // Whatever is not handed to the mesh below is freed here, on every way out.
    struct FreeLeftovers {
        std::vector<TileOutput>& tiles;
        ~FreeLeftovers() {
            for (TileOutput& tile : tiles) {
                dtFree(tile.data);
            }
        }
    } freeLeftovers{tiles};
    if (failed) {
        Log::Error("navmesh: the Recast build failed; agents cannot move");
        return result;
    }
    if (!walkable) {
        Log::Warning("navmesh: no walkable surface in the level; agents cannot move");
        return result;
    }
    result.mesh = MakeDetourMesh(config, tiles, result.polygons);
    if (!result.mesh) {
        result.polygons = 0;
    }
    return result;
}

}  // namespace fo
