#pragma once
// The one map every level is played on: a walled base with buildings and crates on open
// ground. All of it is static geometry, so the navigation mesh is built from it.

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

// Builds the map under a root named "Map" and returns the root.
fo::GameObject* BuildBaseMap(fo::Engine& engine);
