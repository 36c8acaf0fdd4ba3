/*
 * Adds a small Y turn each frame; multiplying it on the right keeps the axis the object's own,
 * however tilted.
 */
#include "missions/RotorSpinner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

#include <glm/gtc/quaternion.hpp>

void RotorSpinner::Update() {
    const float degrees = speed * static_cast<float>(engine().time().deltaTime);
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    transform().SetLocalRotation(transform().LocalRotation() * turn);
}
