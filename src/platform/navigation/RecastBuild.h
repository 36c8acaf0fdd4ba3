#pragma once
// The Recast pipeline for a tiled mesh: boxes -> triangles -> per tile voxels -> regions ->
// polygons -> Detour tiles. A tile's Recast grids are freed as soon as the tile is done, so a
// build holds a few tiles' worth of them at once, not the whole level's.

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

// `workers` threads (the caller's among them) build tiles side by side; the mesh is the same
// for any number of them.
RecastResult BuildRecastMesh(const std::vector<NavMeshBox>& boxes,
                             const NavMeshBuildSettings& settings, int workers);

// The cell Recast samples a level `extent` units across at (it grows on huge levels), and the
// cells across a tile.
float RecastCellSize(const NavMeshBuildSettings& settings, float extent);
int RecastTileCells(const NavMeshBuildSettings& settings);

// The 12 triangles of each box, outward-facing (counter-clockwise seen from outside), as
// Recast takes them: xyz vertex triples and index triples.
void TriangulateBoxes(const std::vector<NavMeshBox>& boxes, std::vector<float>& vertices,
                      std::vector<int>& triangles);

}  // namespace fo
