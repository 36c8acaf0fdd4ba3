/*
 * Turns the map content into scene objects, one per entry, each with an optional box collider and
 * a separate child for its look. The overload without a map fetches it from the services and hands
 * it to the other.
 */
#include "scenes/gameplay/BaseMap.h"

#include "core/MapContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/MeshRenderer.h"

#include <glm/glm.hpp>

namespace {

// Names must match exactly, including case. Any other text falls through to Mesh, and BuildEntry
// then uses it as the mesh name: "Cube" gives the primitive, "cube" a mesh called "cube".
fo::PrimitiveType ShapeOf(const MapEntry& entry) {
    if (entry.shape == "Cylinder") {
        return fo::PrimitiveType::Cylinder;
    }
    if (entry.shape == "Sphere") {
        return fo::PrimitiveType::Sphere;
    }
    if (entry.shape == "Capsule") {
        return fo::PrimitiveType::Capsule;
    }
    if (entry.shape == "Cube") {
        return fo::PrimitiveType::Cube;
    }
    return fo::PrimitiveType::Mesh;
}

void BuildEntry(fo::Engine& engine, fo::GameObject& root, const MapEntry& entry) {
    fo::GameObject* o = engine.CreateObject(entry.name, &root);
    o->SetLayer(entry.navObstacle ? fo::Layer::kDefault : fo::Layer::kIgnoreRaycast);
    o->transform().SetPosition(entry.position);
    o->transform().SetEulerAngles({0.0f, entry.yaw, 0.0f});
    if (entry.collider) {
        // The size goes on the collider and the object stays unscaled. If the object were scaled
        // too, a width of 4 would become 16.
        o->AddComponent<fo::BoxCollider>()->SetSize(entry.size);
    }
    // The look is a unit shape scaled on a child, so the collider keeps its own size.
    fo::GameObject* look = engine.CreateObject("Look", o);
    look->transform().SetLocalScale(entry.size);
    auto* renderer = look->AddComponent<fo::MeshRenderer>();
    renderer->primitive = ShapeOf(entry);
    if (renderer->primitive == fo::PrimitiveType::Mesh) {
        renderer->meshName = entry.shape;
    }
    renderer->color = fo::Color{entry.color.r, entry.color.g, entry.color.b, 1.0f};
}

}  // namespace

fo::GameObject* BuildBaseMap(fo::Engine& engine, const MapContent& map) {
    fo::GameObject* root = engine.CreateObject("Map");
    for (const MapEntry& entry : map.entries) {
        BuildEntry(engine, *root, entry);
    }
    return root;
}

fo::GameObject* BuildBaseMap(fo::Engine& engine) {
    const MapContent* map = engine.services().Get<MapContent>();
    if (!map) {
        fo::Log::Error("gameplay scene: no base map is loaded; the level has no ground");
        // Callers still get a root object, so they need no null test.
        return engine.CreateObject("Map");
    }
    return BuildBaseMap(engine, *map);
}
