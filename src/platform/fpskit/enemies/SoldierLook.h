#pragma once
// The soldier's drawn figure, kept apart from its physics: named looks with a MeshRenderer
// each under its body parts: head ("Look") and "Helmet"; torso ("Look"), "Vest", "ArmLeft",
// "ArmRight" and "Rifle"; "LegLeft", "LegRight", "BootLeft" and "BootRight". Whatever draws
// the soldier poses them by these names (SoldierPose).

#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

namespace fo {

class GameObject;

namespace kit {

// `weaponSize`: the carried weapon's width, height and length.
void AddSoldierLook(GameObject& soldier, const Color& uniform, const glm::vec3& weaponSize);

}  // namespace kit
}  // namespace fo
