#pragma once
// The Recast pipeline for one single-tile mesh: boxes -> triangles -> voxels -> regions ->
// polygons -> Detour data. Everything Recast allocates is freed before it returns.

#include "platform/navigation/NavMeshSource.h"

#include <memory>
#include <vector>

class dtNavMesh;

namespace fo {

struct DtNavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DtNavMeshPtr = std::unique_ptr<dtNavMesh, DtNavMeshDeleter>;

struct RecastResult {
    DtNavMeshPtr mesh;  // null when nothing walkable came out (logged)
    int polygons = 0;
};

RecastResult BuildRecastMesh(const std::vector<NavMeshBox>& boxes,
                             const NavMeshBuildSettings& settings);

// The 12 triangles of each box, outward-facing (counter-clockwise seen from outside), as
// Recast takes them: xyz vertex triples and index triples.
void TriangulateBoxes(const std::vector<NavMeshBox>& boxes, std::vector<float>& vertices,
                      std::vector<int>& triangles);

}  // namespace fo
