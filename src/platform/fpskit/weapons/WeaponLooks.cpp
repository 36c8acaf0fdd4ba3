/*
 * Draws weapons and thrown objects as coloured primitives, each on its own child object with a
 * MeshRenderer. A held weapon also gets a muzzle point, and its shape comes from the setup's model
 * or, without one, from a fallback chosen by kind.
 */
#include "platform/fpskit/weapons/WeaponLooks.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/MeshRenderer.h"

namespace fo::kit {
namespace {

constexpr Color kGunMetal = Color::Rgba8(48, 50, 54);
constexpr Color kOlive = Color::Rgba8(86, 98, 62);

void Look(GameObject& owner, PrimitiveType shape, Color color, glm::vec3 position, glm::vec3 scale,
          glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* look = owner.engine().CreateObject("Look", &owner);
    // The child takes the layer its owner has at this moment.
    look->SetLayer(owner.layer());
    look->transform().SetLocalPosition(position);
    look->transform().SetLocalScale(scale);
    look->transform().SetLocalEulerAngles(euler);
    look->AddComponent<MeshRenderer>(shape, color);
}

}  // namespace

void AddWeaponLook(GameObject& weapon, const WeaponSettings& setup) {
    const glm::vec3 grip = kHeldGrip;
    GameObject* muzzle = weapon.engine().CreateObject("Muzzle", &weapon);
    // Created before the model check, so both paths have a muzzle. With the default offset it sits
    // at (0.24, -0.23, 0.8).
    muzzle->transform().SetLocalPosition(grip + setup.muzzle);
    if (!setup.model.empty()) {
        BuildModelLooks(weapon, setup.model, grip);
        return;
    }
    switch (setup.kind) {
        case WeaponKind::Gun:
            // A plain handgun: slide over the grip.
            Look(weapon, PrimitiveType::Cube, kGunMetal, grip + glm::vec3(0, 0.035f, 0.08f),
                 {0.036f, 0.045f, 0.2f});
            Look(weapon, PrimitiveType::Cube, kGunMetal, grip + glm::vec3(0, -0.045f, 0.0f),
                 {0.033f, 0.11f, 0.046f}, {-15, 0, 0});
            break;
        case WeaponKind::RocketLauncher:
            // The cylinder stands 2 tall along y, so the 90 degree turn about x lays it along the
            // view, 0.9 long.
            Look(weapon, PrimitiveType::Cylinder, kOlive, grip, {0.14f, 0.45f, 0.14f}, {90, 0, 0});
            break;
        case WeaponKind::RemoteDetonator:
            Look(weapon, PrimitiveType::Cube, kGunMetal, grip, {0.08f, 0.14f, 0.04f});
            break;
        case WeaponKind::Grenade:
            Look(weapon, PrimitiveType::Sphere, kOlive, grip, glm::vec3(0.1f));
            break;
    }
}

void AddGrenadeLook(GameObject& grenade) {
    // Centred on the object itself, since the grip offset only applies to weapons held below the
    // camera.
    Look(grenade, PrimitiveType::Sphere, kOlive, glm::vec3(0.0f), glm::vec3(0.16f));
}

void AddRocketLook(GameObject& rocket) {
    Look(rocket, PrimitiveType::Cylinder, kOlive, glm::vec3(0.0f), {0.1f, 0.3f, 0.1f}, {90, 0, 0});
}

void AddChargeLook(GameObject& charge) {
    // Raised by 0.08, half its 0.16 height, so the box stands on the object's origin.
    Look(charge, PrimitiveType::Cube, Color::Rgba8(120, 40, 30), {0.0f, 0.08f, 0.0f},
         {0.3f, 0.16f, 0.2f});
}

}  // namespace fo::kit
