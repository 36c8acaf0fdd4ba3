#pragma once
// The navigation mesh service on Recast/Detour. It builds a tiled mesh from the static boxes
// its source lists, when a scene has loaded and whenever Rebuild is called, and answers path
// and position queries on it. Builds finish before Build returns (tiles are built side by
// side on a few worker threads), so a path is known as soon as it is asked for.
//
// Runtime set-up: `navMesh.SetSource(...)` (see NavMeshSource.h), then
// `navMesh.Install(engine)` after the physics world, so colliders are in place when it builds.
// Like every service it should outlive the engine, or be uninstalled before it goes.

#include "platform/engine/EngineSystem.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/RecastBuild.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace fo {

struct NavMeshCacheLimits;

class Engine;

enum class NavMeshPathStatus {
    Complete,  // ends at the target
    Partial,   // the target cannot be reached: ends at the nearest reachable point
    Invalid    // no mesh, or the start or the target is off it
};

struct NavMeshPath {
    std::vector<glm::vec3> corners;  // from the start's point on the mesh to the end
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

struct NavMeshHit {
    glm::vec3 position{0.0f};  // the nearest point on the mesh
    float distance = 0.0f;     // from the point asked about
};

class NavMesh final : public EngineSystem {
public:
    NavMesh();
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Provides the mesh through engine.services() and adds it to the loop.
    void Install(Engine& engine);
    void Uninstall(Engine& engine);

    void SetSource(NavMeshSource source) { source_ = std::move(source); }
    const NavMeshBuildSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }
    // How many threads build tiles (the caller's among them); the mesh does not depend on it.
    void SetBuildWorkers(int workers) { buildWorkers_ = std::max(1, workers); }

    // Builds from the source now; false (logged) when there is no source or nothing walkable.
    bool Rebuild();
    // Builds from these boxes, whatever the source says. The same boxes under the same
    // settings as the mesh last built (or cleared) reuse it instead of building it again, and
    // a mesh saved in the cache directory is loaded instead of built.
    bool Build(const std::vector<NavMeshBox>& boxes);
    // Whether the mesh came out of the cache directory rather than a build.
    bool LoadedFromCache() const { return loadedFromCache_; }
    // Builds from the boxes with Recast, deleting the saved file for them first: for a caller
    // that found the saved mesh at odds with what it knows of the level.
    bool BuildWithoutCache(const std::vector<NavMeshBox>& boxes);
    void Clear();
    // Clears the mesh and forgets the one kept for a reload, so the next build starts over.
    void DropBuiltMeshes();
    // Where built meshes are saved for later runs (one file per level); empty: nowhere.
    void SetCacheDirectory(std::filesystem::path directory) {
        cacheDirectory_ = std::move(directory);
    }
    const std::filesystem::path& cacheDirectory() const { return cacheDirectory_; }
    bool HasData() const { return mesh_ != nullptr; }
    int PolygonCount() const { return polygons_; }

    // Corners of the shortest path from `from` to `to` over the mesh, each end snapped to the
    // mesh within a few units; empty when there is none (a partial path is returned too).
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to) const;
    NavMeshPath CalculatePath(const glm::vec3& from, const glm::vec3& to) const;
    // The same path written over `corners`, whose storage is reused: agents that plan again
    // and again allocate nothing once their buffer has grown. Empty when Invalid.
    NavMeshPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                    std::vector<glm::vec3>& corners) const;
    // Whether each target can be walked to from `from` (both ends snapped as CalculatePath
    // snaps them): one search over the polygons' links from `from`, where a path to each
    // target would search once per target. Any length of walk counts; all false when `from`
    // is off the mesh.
    std::vector<bool> Reachable(const glm::vec3& from, const std::vector<glm::vec3>& targets) const;
    // The nearest point of the mesh within maxDistance of `point`.
    std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance) const;

    void OnSceneLoaded(Engine& engine) override;
    void OnSceneUnloading(Engine& engine) override;

private:
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    // The mesh polygon nearest `point` within the half extents, and the point on it.
    bool Nearest(const glm::vec3& point, const glm::vec3& halfExtents, unsigned int& ref,
                 glm::vec3& onMesh) const;
    // Makes `mesh` the one queried; false (logged) when Detour cannot query it.
    bool Adopt(DtNavMeshPtr mesh, int polygons, std::uint64_t sourceHash);
    bool LoadFromCache(const NavMeshCacheLimits& limits, std::size_t boxCount);
    void SaveToCache() const;

    using QueryPtr = std::unique_ptr<dtNavMeshQuery, QueryDeleter>;
    // A mesh cleared on a scene unload is kept with the hash of what it was built from, so
    // the next load of the same level (a replay, the menu and back) skips the build. Only
    // another level's build drops it.
    struct KeptMesh {
        DtNavMeshPtr mesh;
        QueryPtr query;
        int polygons = 0;
        std::uint64_t sourceHash = 0;
        bool loadedFromCache = false;
    };

    NavMeshSource source_;
    NavMeshBuildSettings settings_;
    DtNavMeshPtr mesh_;
    QueryPtr query_;
    std::unique_ptr<dtQueryFilter> filter_;
    int polygons_ = 0;
    std::uint64_t sourceHash_ = 0;
    bool loadedFromCache_ = false;
    KeptMesh kept_;
    int buildWorkers_ = 1;
    std::filesystem::path cacheDirectory_;
    Engine* engine_ = nullptr;
};

}  // namespace fo
