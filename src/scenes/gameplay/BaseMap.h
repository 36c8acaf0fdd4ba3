#pragma once
// The base map the levels share, built from the map content the engine's services hold
// (content/maps/base.json): one object per entry under "Map", named as in the content, with
// its collider and its look. Colliders that are navigation obstacles go on the default layer
// (the navigation mesh is built from them when the scene loads); the others on the layer
// the mesh and bullets pass through.

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

struct MapContent;

// The map's root object; an empty "Map" (with an error logged) when no map is loaded.
fo::GameObject* BuildBaseMap(fo::Engine& engine);
fo::GameObject* BuildBaseMap(fo::Engine& engine, const MapContent& map);
