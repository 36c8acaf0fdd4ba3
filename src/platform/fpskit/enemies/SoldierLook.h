#pragma once
// The soldier's drawn shape, kept apart from its physics: a "Look" child under its Head,
// Torso and Legs with a MeshRenderer each, sized to the parts, plus a rifle.

#include "platform/ui/UiTypes.h"

namespace fo {

class GameObject;

namespace kit {

void AddSoldierLook(GameObject& soldier, const Color& uniform);

}  // namespace kit
}  // namespace fo
