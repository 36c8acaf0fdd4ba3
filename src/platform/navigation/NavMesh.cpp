/*
 * Turns a list of boxes into a Detour mesh with a query over it, and answers nearest-point, path
 * and reachability questions from that pair. Build tries the mesh last cleared, then the file in
 * the cache directory, and only then runs Recast and saves the result. Adopt sets the mesh, its
 * query, polygon count and source hash together, and Clear moves them together into kept_ for a
 * later load of the same boxes. Questions first snap their points through Nearest, which fails
 * while there is no query. Loading a scene rebuilds from the source and unloading it clears.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <thread>
#include <type_traits>
#include <unordered_set>

namespace fo {
namespace {

// Nearest takes its ref as an unsigned int& so that the header needs no Detour include. The
// dtPolyRef variables passed to it here bind only while both are the same type, so a Detour built
// with 64-bit refs stops at this line.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMesh.h spells dtPolyRef out");

// A search that uses up these nodes still returns the best path it found, flagged partial, so a
// very distant target can be Partial although it is connected. Reachable does not use the node
// pool and has no such limit.
constexpr int kMaxSearchNodes = 2048;
// Nothing else is busy while a scene loads, so tiles are built on as many cores as a phone
// has; the base's 49 tiles share out evenly enough over eight.
constexpr int kMaxBuildWorkers = 8;
// A longer run of polygons is cut at its far end. Its last polygon is then not the target's, and
// CalculatePath treats the path as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// How far off the mesh a path's ends may be: a body's height above it, a few units across.
const glm::vec3 kPathSnap(2.0f, 4.0f, 2.0f);

glm::vec3 At(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace

// The query comes from Detour's allocator, so it has to go back through Detour and not through
// delete.
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

// hardware_concurrency may return 0 when the count is unknown, which the clamp turns into one
// worker; 4 cores give 4 and 16 give 8.
NavMesh::NavMesh()
    : filter_(std::make_unique<dtQueryFilter>()),
      buildWorkers_(
          std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxBuildWorkers)) {}

// The engine may be gone already (services outlive it), so it is not touched here.
NavMesh::~NavMesh() = default;

void NavMesh::Install(Engine& engine) {
    engine_ = &engine;
    engine.services().Provide<NavMesh>(this);
    engine.AddSystem(this);
}

void NavMesh::Uninstall(Engine& engine) {
    engine.RemoveSystem(this);
    // Another mesh may have been provided since Install, and its registration must survive this
    // one leaving.
    if (engine.services().Get<NavMesh>() == this) {
        engine.services().Provide<NavMesh>(nullptr);
    }
    if (engine_ == &engine) {
        engine_ = nullptr;
    }
}

bool NavMesh::Rebuild() {
    if (!source_) {
        Log::Warning("navmesh not built: no geometry source is set");
        // Without this the mesh of earlier geometry would go on answering queries after a failed
        // rebuild.
        Clear();
        return false;
    }
    return Build(source_());
}

bool NavMesh::Build(const std::vector<NavMeshBox>& boxes) {
    const std::uint64_t hash = NavMeshSourceHash(boxes, settings_);
    // Moves the current mesh into kept_ before the comparison below, so building the same boxes
    // twice in a row finds it there. It also means that a build that fails leaves no mesh in use.
    Clear();
    if (kept_.mesh && kept_.sourceHash == hash) {
        mesh_ = std::move(kept_.mesh);
        query_ = std::move(kept_.query);
        polygons_ = kept_.polygons;
        sourceHash_ = hash;
        loadedFromCache_ = kept_.loadedFromCache;
        kept_ = {};
        Log::Infof("navmesh built: {} polygons from {} boxes (the same level as before, reused)",
                   polygons_, boxes.size());
        return true;
    }
    if (boxes.empty()) {
        // A scene without geometry (the menu) keeps the last level's mesh for its next load.
        return BuildRecastMesh(boxes, settings_, buildWorkers_).mesh != nullptr;
    }
    kept_ = {};  // before the build, so the two are never held at once
    if (LoadFromCache(NavMeshCacheLimitsFor(boxes, settings_), boxes.size())) {
        return true;
    }
    RecastResult result = BuildRecastMesh(boxes, settings_, buildWorkers_);
    if (!result.mesh || !Adopt(std::move(result.mesh), result.polygons, hash)) {
        return false;
    }
    Log::Infof("navmesh built: {} polygons from {} boxes", polygons_, boxes.size());
    // Runs after Adopt because it writes from mesh_, polygons_ and sourceHash_. A failed save is
    // logged and the build still counts as done.
    SaveToCache();
    return true;
}

// The query is made before any member changes, so a failure leaves the members as they were and
// frees the mesh passed in. The query keeps a raw pointer to the mesh, which stays valid because
// moving the owner does not move the mesh itself.
bool NavMesh::Adopt(DtNavMeshPtr mesh, int polygons, std::uint64_t sourceHash) {
    QueryPtr query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
        Log::Error("navmesh: Detour could not make a query for the mesh");
        return false;
    }
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    polygons_ = polygons;
    sourceHash_ = sourceHash;
    return true;
}

bool NavMesh::LoadFromCache(const NavMeshCacheLimits& limits, std::size_t boxCount) {
    if (cacheDirectory_.empty()) {
        return false;
    }
    const std::uint64_t sourceHash = limits.sourceHash;
    const std::filesystem::path file = NavMeshCacheFile(cacheDirectory_, sourceHash);
    NavMeshCacheRead read = ReadNavMeshCache(file, limits);
    if (!read.problem.empty()) {
        Log::Warningf("navmesh cache {} not used: {}; building the mesh again", file.string(),
                      read.problem);
    }
    // A file that does not exist gives neither a mesh nor a problem, so the first run on a level
    // reaches the Recast build without a warning.
    if (!read.mesh || !Adopt(std::move(read.mesh), read.polygons, sourceHash)) {
        return false;
    }
    loadedFromCache_ = true;
    Log::Infof("navmesh built: {} polygons from {} boxes (loaded from {})", polygons_, boxCount,
               file.string());
    return true;
}

bool NavMesh::BuildWithoutCache(const std::vector<NavMeshBox>& boxes) {
    // Has to come before Build, which would otherwise find the same hash in kept_ and hand back
    // the very mesh the caller wants replaced.
    DropBuiltMeshes();
    if (!cacheDirectory_.empty()) {
        std::error_code ec;
        std::filesystem::remove(
            NavMeshCacheFile(cacheDirectory_, NavMeshSourceHash(boxes, settings_)), ec);
    }
    return Build(boxes);
}

void NavMesh::SaveToCache() const {
    if (cacheDirectory_.empty()) {
        return;
    }
    const std::string problem = WriteNavMeshCache(NavMeshCacheFile(cacheDirectory_, sourceHash_),
                                                  sourceHash_, *mesh_, polygons_);
    if (!problem.empty()) {
        Log::Warningf("navmesh cache not saved: {}", problem);
    }
}

void NavMesh::DropBuiltMeshes() {
    Clear();
    kept_ = {};
}

void NavMesh::Clear() {
    // Clearing twice, as an unload followed by Build does, must not overwrite the kept mesh with
    // an empty one.
    if (mesh_) {
        kept_.mesh = std::move(mesh_);
        kept_.query = std::move(query_);
        kept_.polygons = polygons_;
        kept_.sourceHash = sourceHash_;
        kept_.loadedFromCache = loadedFromCache_;
    }
    loadedFromCache_ = false;
    query_.reset();
    mesh_.reset();
    polygons_ = 0;
    sourceHash_ = 0;
}

bool NavMesh::Nearest(const glm::vec3& point, const glm::vec3& halfExtents, unsigned int& ref,
                      glm::vec3& onMesh) const {
    if (!query_) {
        return false;
    }
    float nearest[3];
    ref = 0;
    const dtStatus status =
        query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &ref, nearest);
    // Detour reports success with a ref of 0 when no polygon lies in the search box, and the point
    // is then not usable, so both are tested.
    if (dtStatusFailed(status) || ref == 0) {
        return false;
    }
    onMesh = At(nearest);
    return true;
}

// Finds the run of polygons between the snapped ends, then pulls it tight into corners. Clearing
// first makes every Invalid return leave the list empty.
NavMeshPathStatus NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                         std::vector<glm::vec3>& corners) const {
    corners.clear();
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    glm::vec3 start, end;
    if (!Nearest(from, kPathSnap, startRef, start) || !Nearest(to, kPathSnap, endRef, end)) {
        return NavMeshPathStatus::Invalid;
    }
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const dtStatus found = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(),
                                            polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(found) || polyCount == 0) {
        return NavMeshPathStatus::Invalid;
    }
    const bool partial = polys[polyCount - 1] != endRef || dtStatusDetail(found, DT_PARTIAL_RESULT);
    if (partial) {
        // Head for the point of the last reachable polygon nearest the target.
        float closest[3];
        // The end must lie on the last polygon found, because the corner search below takes the
        // two together.
        query_->closestPointOnPoly(polys[polyCount - 1], &end.x, closest, nullptr);
        end = At(closest);
    }
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys, polyCount, points, flags,
                                                refs, &cornerCount, kMaxCorners))) {
        return NavMeshPathStatus::Invalid;
    }
    for (int i = 0; i < cornerCount; ++i) {
        corners.push_back(At(&points[3 * i]));
    }
    return partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

namespace {

// The query filter's own test (its passFilter is not exported by the system's Detour).
bool Passes(const dtQueryFilter& filter, const dtPoly& poly) {
    // One shared include flag is enough, and one exclude flag rules the polygon out. With Detour's
    // default filter, include 0xffff and exclude 0, a polygon passes when its flags are not 0.
    return (poly.flags & filter.getIncludeFlags()) != 0 &&
           (poly.flags & filter.getExcludeFlags()) == 0;
}

}  // namespace

std::vector<bool> NavMesh::Reachable(const glm::vec3& from,
                                     const std::vector<glm::vec3>& targets) const {
    std::vector<bool> reached(targets.size(), false);
    dtPolyRef startRef = 0;
    glm::vec3 start;
    if (!mesh_ || !Nearest(from, kPathSnap, startRef, start)) {
        return reached;
    }
    // Polygons are marked as they are pushed, not as they are popped, so each enters the open list
    // once even when several neighbours link to it. The order of visits does not matter, as only
    // membership of this set is read afterwards.
    std::unordered_set<dtPolyRef> seen{startRef};
    std::vector<dtPolyRef> open{startRef};
    while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // The unchecked lookup is enough here: a ref in the open list came from Nearest or passed
        // getTileAndPolyByRef below.
        mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtPolyRef next = tile->links[i].ref;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPoly = nullptr;
            if (next == 0 || seen.count(next) != 0 ||
                dtStatusFailed(mesh_->getTileAndPolyByRef(next, &nextTile, &nextPoly)) ||
                !Passes(*filter_, *nextPoly)) {
                continue;
            }
            seen.insert(next);
            open.push_back(next);
        }
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        dtPolyRef endRef = 0;
        glm::vec3 end;
        reached[i] = Nearest(targets[i], kPathSnap, endRef, end) && seen.count(endRef) != 0;
    }
    return reached;
}

NavMeshPath NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to) const {
    NavMeshPath path;
    path.status = CalculatePath(from, to, path.corners);
    return path;
}

std::vector<glm::vec3> NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    std::vector<glm::vec3> corners;
    CalculatePath(from, to, corners);
    return corners;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) const {
    // Written as a negation so that NaN is turned away along with negative distances.
    if (!(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    if (!Nearest(point, glm::vec3(maxDistance), ref, onMesh)) {
        return std::nullopt;
    }
    // With maxDistance 2, a mesh point off by 1.5 in x and in z is inside the box, but its
    // distance is about 2.12, so it is refused.
    const float distance = glm::distance(point, onMesh);
    if (distance > maxDistance) {
        return std::nullopt;  // inside the search box, outside the sphere
    }
    return NavMeshHit{onMesh, distance};
}

void NavMesh::OnSceneLoaded(Engine& /*engine*/) {
    Rebuild();
}

void NavMesh::OnSceneUnloading(Engine& /*engine*/) {
    Clear();
}

}  // namespace fo
