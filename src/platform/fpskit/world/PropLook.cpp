// Only the renderer is included here: the shapes are looks, not colliders.

#include "platform/fpskit/world/PropLook.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/MeshRenderer.h"

namespace fo::kit {
namespace {

void AddLook(GameObject& prop, const Color& color, const glm::vec3& scale, float height) {
    GameObject* look = prop.engine().CreateObject("Look", &prop);
    look->SetLayer(prop.layer());
    look->transform().SetLocalPosition({0.0f, height, 0.0f});
    look->transform().SetLocalScale(scale);
    look->AddComponent<MeshRenderer>(PrimitiveType::Cylinder, color);
}

}  // namespace

void AddBarrelLook(GameObject& barrel) {
    // The cylinder primitive is 1 wide and 2 tall.
    AddLook(barrel, Color::Rgba8(170, 32, 24), {0.6f, 0.45f, 0.6f}, 0.45f);
}

void AddMineLook(GameObject& mine) {
    AddLook(mine, Color::Rgba8(70, 74, 52), {0.5f, 0.04f, 0.5f}, 0.04f);
}

}  // namespace fo::kit
