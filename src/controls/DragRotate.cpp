#include "controls/DragRotate.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

void DragRotate::Remember() {
    startRotation = transform().Rotation();
}

void DragRotate::Restore() {
    transform().SetRotation(startRotation);
}

void DragRotate::OnDrag(float pointerX) {
    const float turn = pointerX * static_cast<float>(engine().time().deltaTime);
    if (turn == 0.0f) {
        return;
    }
    const float degrees = turn > 0.0f ? angle : -angle;
    const glm::quat spin = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    transform().SetRotation(spin * transform().Rotation());
}
