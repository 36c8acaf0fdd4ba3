#pragma once
// Levels against the map they are played on: every spawn point, soldier, patrol point,
// barrel and mission object of every level must stand clear of the map's solids and on its
// navigation mesh, reachable from the level's spawn (soldiers walk the mesh to the player,
// and the player must get to every piece the level places). The first
// misplaced entry is returned naming the level and the entry, so content is fixed before any
// scene runs.

#include "core/MapContent.h"
#include "missions/GameContent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSource.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The boxes the navigation mesh is built from: the entries with a collider that are
// navigation obstacles (the ground among them, as the walked surface).
std::vector<fo::NavMeshBox> NavigationBoxes(const MapContent& map);

// Null when the entry's standing body (a person's width and height from the point up) keeps
// clear of every collider; otherwise the entry it stands in.
const MapEntry* SolidAt(const MapContent& map, glm::vec3 point);

// `levelsSource` and `mapSource` head the error ("<levels>: level 3: soldiers[1].patrol[0]
// [x, y, z] lies inside Barracks of <map>"). The map's mesh is built into `mesh` and left
// there: handed the runtime's, the first gameplay load on this map reuses it.
std::optional<std::string> CheckLevelPlacement(const MapContent& map, const GameContent& content,
                                               fo::NavMesh& mesh, std::string_view levelsSource,
                                               std::string_view mapSource);
