// Only the renderer is included here: the shapes are looks, not colliders.

#include "platform/fpskit/enemies/SoldierLook.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/MeshRenderer.h"

#include <glm/glm.hpp>

namespace fo::kit {
namespace {

constexpr Color kSkin = Color::Rgba8(222, 184, 150);
constexpr Color kBoots = Color::Rgba8(40, 34, 28);
constexpr Color kRifle = Color::Rgba8(30, 30, 30);
constexpr Color kWebbing = Color::Rgba8(58, 52, 40);

void AddLook(GameObject* part, const char* name, PrimitiveType shape, const Color& color,
             const glm::vec3& size, const glm::vec3& offset = glm::vec3(0.0f)) {
    if (!part) {
        return;
    }
    GameObject* look = part->engine().CreateObject(name, part);
    look->SetLayer(part->layer());
    look->transform().SetLocalPosition(offset);
    look->transform().SetLocalScale(size);
    look->AddComponent<MeshRenderer>(shape, color);
}

Color Darker(const Color& c, float by) {
    return {c.r * by, c.g * by, c.b * by, c.a};
}

}  // namespace

// Sizes and places are in metres from each body part's centre (head 1.68 m, torso 1.15 m,
// legs 0.4 m above the feet): shoulders at 1.42 m, hips at 0.8 m.
void AddSoldierLook(GameObject& soldier, const Color& uniform, const glm::vec3& weaponSize) {
    GameObject* head = soldier.FindChild("Head");
    GameObject* torso = soldier.FindChild("Torso");
    GameObject* legs = soldier.FindChild("Legs");
    AddLook(head, "Look", PrimitiveType::Sphere, kSkin, {0.24f, 0.28f, 0.26f});
    AddLook(head, "Helmet", PrimitiveType::Sphere, Darker(uniform, 0.8f), {0.3f, 0.2f, 0.32f},
            {0.0f, 0.07f, -0.01f});
    AddLook(torso, "Look", PrimitiveType::Cube, uniform, {0.5f, 0.62f, 0.28f});
    AddLook(torso, "Vest", PrimitiveType::Cube, kWebbing, {0.52f, 0.3f, 0.31f}, {0, 0.08f, 0});
    AddLook(torso, "ArmLeft", PrimitiveType::Capsule, uniform, {0.13f, 0.3f, 0.13f},
            {-0.32f, -0.02f, 0.0f});
    AddLook(torso, "ArmRight", PrimitiveType::Capsule, uniform, {0.13f, 0.3f, 0.13f},
            {0.32f, -0.02f, 0.0f});
    // Held by its middle; a longer weapon reaches further ahead.
    AddLook(torso, "Rifle", PrimitiveType::Cube, kRifle, weaponSize,
            {0.12f, -0.15f, 0.3f + (weaponSize.z - 0.8f) * 0.4f});
    AddLook(legs, "LegLeft", PrimitiveType::Capsule, Darker(uniform, 0.85f), {0.17f, 0.36f, 0.17f},
            {-0.12f, 0.04f, 0.0f});
    AddLook(legs, "LegRight", PrimitiveType::Capsule, Darker(uniform, 0.85f), {0.17f, 0.36f, 0.17f},
            {0.12f, 0.04f, 0.0f});
    AddLook(legs, "BootLeft", PrimitiveType::Cube, kBoots, {0.16f, 0.12f, 0.28f},
            {-0.12f, -0.34f, 0.05f});
    AddLook(legs, "BootRight", PrimitiveType::Cube, kBoots, {0.16f, 0.12f, 0.28f},
            {0.12f, -0.34f, 0.05f});
}

}  // namespace fo::kit
