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

// Hangs one drawn child under a body part. Offset and size are local to that part, and the part's
// layer is copied so the look stays on the same layer as its collider.
void AddLook(GameObject* part, PrimitiveType shape, const Color& color, const glm::vec3& size,
             const glm::vec3& offset = glm::vec3(0.0f), const char* name = "Look") {
    // The FindChild results arrive here unchecked, so a soldier lacking a part just goes without
    // that look.
    if (!part) {
        return;
    }
    GameObject* look = part->engine().CreateObject(name, part);
    look->SetLayer(part->layer());
    look->transform().SetLocalPosition(offset);
    look->transform().SetLocalScale(size);
    look->AddComponent<MeshRenderer>(shape, color);
}

}  // namespace

void AddSoldierLook(GameObject& soldier, const Color& uniform) {
    // 0.3 is twice the head collider's radius of 0.15.
    AddLook(soldier.FindChild("Head"), PrimitiveType::Sphere, kSkin, glm::vec3(0.3f));
    AddLook(soldier.FindChild("Torso"), PrimitiveType::Cube, uniform, {0.6f, 0.7f, 0.4f});
    // The soldier faces +Z, so this offset holds the rifle to the +X side of the torso and 0.35
    // forward.
    AddLook(soldier.FindChild("Torso"), PrimitiveType::Cube, kRifle, {0.07f, 0.09f, 0.8f},
            {0.22f, 0.1f, 0.35f}, "Rifle");
    AddLook(soldier.FindChild("Legs"), PrimitiveType::Cube, kBoots, {0.5f, 0.8f, 0.35f});
}

}  // namespace fo::kit
