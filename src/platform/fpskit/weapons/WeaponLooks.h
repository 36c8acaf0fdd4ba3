#pragma once
// How the player's weapons and what they throw look: plain primitives on a "Look" child, so
// the renderer has something to draw. Kept apart from the physics code on purpose: the
// look's MeshRenderer header and the physics headers each define their own fo::Bounds.

#include "platform/fpskit/weapons/WeaponCatalog.h"

#include <glm/glm.hpp>

namespace fo {
class GameObject;
}

namespace fo::kit {

// Where the held weapon's grip (its model's origin) sits in the camera's frame: low and to the
// right of the eye, the barrel along the view.
inline constexpr glm::vec3 kHeldGrip{0.24f, -0.23f, 0.5f};

// The weapon held in front of the camera: its model from the setup, or a plain shape for its
// kind when it has none, and an empty "Muzzle" child where its shots leave.
void AddWeaponLook(GameObject& weapon, const WeaponSettings& setup);
// A thrown grenade, a rocket in flight, a planted charge.
void AddGrenadeLook(GameObject& grenade);
void AddRocketLook(GameObject& rocket);
void AddChargeLook(GameObject& charge);

}  // namespace fo::kit
