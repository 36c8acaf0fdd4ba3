#pragma once
// Drag-to-rotate for a model on show (the shop's weapon): each drag event over it turns it
// by `angle` degrees about the vertical axis through its position, the way the pointer
// moved; it goes back to the rotation it had when created whenever it is enabled or
// disabled.

#include "platform/engine/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fo {
class DragSurface;
}

class DragRotate : public fo::Component {
public:
    float angle = 0.0f;  // degrees per drag event
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // One drag event; `pointerX` is the engine's horizontal pointer movement for this frame.
    // The turn does not depend on how far the pointer moved, only on which way; no movement
    // (or a paused frame) does not turn.
    void OnDrag(float pointerX);
    // Turns on every drag move over `surface` (the UI area over the model), by the way the
    // pointer went across.
    void FollowDrags(fo::DragSurface& surface);

    std::string TypeName() const override { return "DragRotate"; }

protected:
    void Awake() override { Remember(); }
    void Start() override { Remember(); }
    void OnEnable() override { Restore(); }
    void OnDisable() override { Restore(); }

private:
    void Remember();
    void Restore();
};
