/*
 * Converts the finger's position into a deflection and writes it to two rig axes under the
 * control's source. PointerDown starts the hold that PointerMoved requires; PointerUp ends it and
 * writes zeros.
 */
#include "platform/touchinput/VirtualJoystick.h"

#include <algorithm>

namespace fo::touch {

void VirtualJoystick::PointerDown(glm::vec2 screen, const Rect2D& rect) {
    held_ = true;
    PointerMoved(screen, rect);
}

void VirtualJoystick::PointerMoved(glm::vec2 screen, const Rect2D& rect) {
    if (!held_) {
        return;
    }
    const float radius = std::min(rect.size.x, rect.size.y) * 0.5f;
    if (radius <= 0.0f) {
        return;
    }
    // On a 200x100 rect the radius is 50: a finger 30 right of and 40 above the centre gives (0.6,
    // 0.8).
    glm::vec2 deflection = (screen - rect.center()) / radius;
    const float length = glm::length(deflection);
    if (length > 1.0f) {
        deflection /= length;
    }
    Apply(deflection);
}

void VirtualJoystick::PointerUp() {
    const bool was = held_;
    held_ = false;
    if (was || value_ != glm::vec2(0.0f)) {
        Apply(glm::vec2(0.0f));
    }
}

void VirtualJoystick::Apply(glm::vec2 deflection) {
    value_ = deflection;
    if (TouchInput* rig = input()) {
        const SourceId id = source();
        rig->SetAxis(id, horizontalAxis, deflection.x);
        rig->SetAxis(id, verticalAxis, deflection.y);
    }
}

}  // namespace fo::touch
