#pragma once
// Built meshes kept on disk between runs, one file per source, named after the hash of the
// boxes and settings it was built from. A file is trusted only when its checksum, its hash
// and every tile's layout check out; anything else is reported so the caller builds again.
// Files are written whole or not at all (a partial file is renamed into place once complete).
// The key mixes in the build itself (RecastBuild.cpp and the Recast and Detour libraries), so
// a file from another build of the pipeline is never read.

#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/RecastBuild.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fo {

// FNV-1a, 64 bits.
class Fnv1a {
public:
    void Mix(const void* data, std::size_t size);
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

// The key of a mesh: every box and setting it is built from. Box values are rounded to a
// tenth of a millimetre (rotations to a millionth) first, so the same level laid out through
// another path (the map's yaw angles, the scene's transforms) gives the same key; a crate
// moved by any distance that could change a cell gives another.
std::uint64_t NavMeshSourceHash(const std::vector<NavMeshBox>& boxes,
                                const NavMeshBuildSettings& settings);

std::filesystem::path NavMeshCacheFile(const std::filesystem::path& directory,
                                       std::uint64_t sourceHash);

// What a file for these boxes may hold: its key, the box in which any tile can lie (the
// boxes' bounds widened by a tile and its border) and the size no mesh of so many cells can
// exceed. A file is untrusted input: its checksum proves only that it was not cut short.
struct NavMeshCacheLimits {
    std::uint64_t sourceHash = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    float cellSize = 0.0f;  // the cell Recast samples the level at (it grows on huge levels)
    float cellHeight = 0.0f;
    std::uint64_t maxTiles = 0;
    std::uint64_t maxFileBytes = 0;
};

NavMeshCacheLimits NavMeshCacheLimitsFor(const std::vector<NavMeshBox>& boxes,
                                         const NavMeshBuildSettings& settings);

struct NavMeshCacheRead {
    DtNavMeshPtr mesh;  // null: no file, or `problem` says what was wrong with it
    int polygons = 0;
    std::string problem;  // empty when the file is missing or was used
};

// Every field Detour reads is checked first: counts against the file's size, indices inside
// their arrays, every coordinate finite and inside `limits`' bounds.
NavMeshCacheRead ReadNavMeshCache(const std::filesystem::path& file,
                                  const NavMeshCacheLimits& limits);

// The problem, empty when the file was written.
std::string WriteNavMeshCache(const std::filesystem::path& file, std::uint64_t sourceHash,
                              const dtNavMesh& mesh, int polygons);

}  // namespace fo
