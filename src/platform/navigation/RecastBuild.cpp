#include "platform/navigation/RecastBuild.h"

#include "platform/engine/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace fo {
namespace {

// A level far larger than planned must not allocate a grid of billions of cells: the cell
// grows instead (and the mesh gets coarser), with a warning.
constexpr int kMaxGridCells = 2048;
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkableFlag = 1;

// Recast reports through its context; warnings and errors go to the engine log.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        const std::string text =
            "recast: " + std::string(message, static_cast<std::size_t>(length));
        if (category == RC_LOG_ERROR) {
            Log::Error(text);
        } else if (category == RC_LOG_WARNING) {
            Log::Warning(text);
        }
    }
};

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

struct Config {
    rcConfig rc{};
    float radius = 0;
    float height = 0;
    float climb = 0;
};

Config MakeConfig(const NavMeshBuildSettings& s, const float* bmin, const float* bmax) {
    Config c;
    rcConfig& rc = c.rc;
    const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    rc.cs = std::max(s.cellSize, extent / kMaxGridCells);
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
    // Contours may cut a corner by this many cells; under one keeps agents a radius off
    // wall corners (Recast's usual 1.3 lets them brush by at 0.7 of it).
    rc.maxSimplificationError = 0.9f;
    rc.minRegionArea = 8 * 8;
    rc.mergeRegionArea = 20 * 20;
    rc.maxVertsPerPoly = kVertsPerPoly;
    rc.detailSampleDist = rc.cs * 6.0f;
    rc.detailSampleMaxError = rc.ch;
    rcVcopy(rc.bmin, bmin);
    rcVcopy(rc.bmax, bmax);
    rcCalcGridSize(rc.bmin, rc.bmax, rc.cs, &rc.width, &rc.height);
    c.radius = s.agentRadius;
    c.height = s.agentHeight;
    c.climb = s.agentMaxClimb;
    return c;
}

// Voxelises the triangles and carves the walkable surface into polygons.
bool BuildPolygons(RecastLog& ctx, const rcConfig& cfg, const std::vector<float>& verts,
                   const std::vector<int>& tris, RcPtr<rcPolyMesh>& poly,
                   RcPtr<rcPolyMeshDetail>& detail) {
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return false;
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        return false;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return false;
    }
    RcPtr<rcContourSet> contours(rcAllocContourSet());
    poly.reset(rcAllocPolyMesh());
    detail.reset(rcAllocPolyMeshDetail());
    return contours && poly && detail &&
           rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
           rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly) &&
           rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist,
                                 cfg.detailSampleMaxError, *detail);
}

DtNavMeshPtr MakeDetourMesh(const Config& c, rcPolyMesh& poly, const rcPolyMeshDetail& detail) {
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
    rcVcopy(params.bmin, poly.bmin);
    rcVcopy(params.bmax, poly.bmax);
    params.cs = c.rc.cs;
    params.ch = c.rc.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("navmesh: Detour refused the polygon mesh (too many vertices for one tile?)");
        return nullptr;
    }
    DtNavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("navmesh: Detour could not load the mesh data");
        return nullptr;
    }
    return mesh;
}

}  // namespace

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
                             const NavMeshBuildSettings& settings) {
    RecastResult result;
    if (boxes.empty()) {
        Log::Info("navmesh: no static boxes in this scene; it has no navigation mesh");
        return result;
    }
    std::vector<float> verts;
    std::vector<int> tris;
    TriangulateBoxes(boxes, verts, tris);
    float bmin[3];
    float bmax[3];
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), bmin, bmax);
    const Config config = MakeConfig(settings, bmin, bmax);

    RecastLog ctx;
    RcPtr<rcPolyMesh> poly;
    RcPtr<rcPolyMeshDetail> detail;
    if (!BuildPolygons(ctx, config.rc, verts, tris, poly, detail)) {
        Log::Error("navmesh: the Recast build failed; agents cannot move");
        return result;
    }
    if (poly->npolys == 0) {
        Log::Warning("navmesh: no walkable surface in the level; agents cannot move");
        return result;
    }
    result.mesh = MakeDetourMesh(config, *poly, *detail);
    result.polygons = result.mesh ? poly->npolys : 0;
    return result;
}

}  // namespace fo
