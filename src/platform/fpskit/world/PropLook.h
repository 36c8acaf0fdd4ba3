#pragma once
// The drawn shapes of the explosive props, kept apart from their colliders.

namespace fo {

class GameObject;

namespace kit {

void AddBarrelLook(GameObject& barrel);
void AddMineLook(GameObject& mine);

}  // namespace kit
}  // namespace fo
