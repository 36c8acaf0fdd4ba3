/*
 * Turns a model by a fixed step for each drag event, taking only the direction from the pointer,
 * and puts back a remembered rotation when asked.
 */
#include "controls/DragRotate.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/DragSurface.h"

void DragRotate::Remember() {
    startRotation = transform().Rotation();
}

void DragRotate::Restore() {
    transform().SetRotation(startRotation);
}

void DragRotate::OnDrag(float pointerX) {
    // Only the sign of this product is used, so with `angle` 5 a movement of 2 or 200 turns 5
    // degrees.
    const float turn = pointerX * static_cast<float>(engine().time().deltaTime);
    if (turn == 0.0f) {
        return;
    }
    const float degrees = turn > 0.0f ? angle : -angle;
    const glm::quat spin = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    // Multiplying on the left applies the spin after the present rotation, so a tilted model still
    // turns about the vertical and not its own axis.
    transform().SetRotation(spin * transform().Rotation());
}

void DragRotate::FollowDrags(fo::DragSurface& surface) {
    // The listener stays with the surface, which may outlive this component, so it holds a Ref and
    // tests it on each drag instead of keeping a bare pointer.
    fo::Ref<DragRotate> self(this);
    surface.onDrag.AddListener([self](const fo::PointerDrag& drag) {
        if (DragRotate* rotate = self.Get(); rotate && rotate->IsActiveAndEnabled()) {
            rotate->OnDrag(drag.delta.x);
        }
    });
}
