#include "scenes/gameplay/BaseMap.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/MeshRenderer.h"

#include <glm/glm.hpp>

namespace {

struct Block {
    const char* name;
    glm::vec3 centre;  // of the box
    glm::vec3 size;
    fo::Color color;
};

// Building footprints match the level data, whose soldiers keep clear of them.
const Block kBlocks[] = {
    {"Ground", {0, -0.5f, 0}, {160, 1, 160}, {0.36f, 0.42f, 0.27f, 1}},
    {"HQ", {0, 3, 0}, {16, 6, 12}, {0.55f, 0.52f, 0.45f, 1}},
    {"Barracks", {-30, 2, 20}, {14, 4, 8}, {0.50f, 0.45f, 0.36f, 1}},
    {"Depot", {30, 2.5f, 25}, {12, 5, 12}, {0.45f, 0.47f, 0.50f, 1}},
    {"Hangar", {-25, 4, -30}, {18, 8, 12}, {0.40f, 0.43f, 0.45f, 1}},
    {"Tower", {30, 6, -25}, {6, 12, 6}, {0.60f, 0.58f, 0.52f, 1}},
    {"WallNorth", {0, 2, 70}, {140, 4, 1}, {0.58f, 0.55f, 0.50f, 1}},
    {"WallSouth", {0, 2, -70}, {140, 4, 1}, {0.58f, 0.55f, 0.50f, 1}},
    {"WallEast", {70, 2, 0}, {1, 4, 140}, {0.58f, 0.55f, 0.50f, 1}},
    {"WallWest", {-70, 2, 0}, {1, 4, 140}, {0.58f, 0.55f, 0.50f, 1}},
    {"CrateA", {55, 0.75f, 55}, {1.5f, 1.5f, 1.5f}, {0.55f, 0.40f, 0.22f, 1}},
    {"CrateB", {-55, 0.75f, 55}, {1.5f, 1.5f, 1.5f}, {0.55f, 0.40f, 0.22f, 1}},
    {"CrateC", {-55, 0.75f, -55}, {1.5f, 1.5f, 1.5f}, {0.55f, 0.40f, 0.22f, 1}},
    {"CrateD", {55, 0.75f, -55}, {1.5f, 1.5f, 1.5f}, {0.55f, 0.40f, 0.22f, 1}},
};

}  // namespace

fo::GameObject* BuildBaseMap(fo::Engine& engine) {
    fo::GameObject* root = engine.CreateObject("Map");
    for (const Block& block : kBlocks) {
        fo::GameObject* o = engine.CreateObject(block.name, root);
        o->SetLayer(fo::Layer::kDefault);
        o->transform().SetPosition(block.centre);
        o->AddComponent<fo::BoxCollider>()->SetSize(block.size);
        // The look is a unit cube scaled on a child, so the collider keeps its own size.
        fo::GameObject* look = engine.CreateObject("Look", o);
        look->transform().SetLocalScale(block.size);
        auto* renderer = look->AddComponent<fo::MeshRenderer>();
        renderer->primitive = fo::PrimitiveType::Cube;
        renderer->color = block.color;
    }
    return root;
}
