#include "platform/touchinput/VirtualTouchpad.h"

namespace fo::touch {

void VirtualTouchpad::PointerDown(glm::vec2 screen, const Rect2D& /*rect*/) {
    held_ = true;
    last_ = screen;
}

void VirtualTouchpad::PointerMoved(glm::vec2 screen, const Rect2D& /*rect*/) {
    if (!held_) {
        return;
    }
    const glm::vec2 delta = (screen - last_) * sensitivity;
    last_ = screen;
    if (TouchInput* rig = input()) {
        rig->AddAxisDelta(horizontalAxis, delta.x);
        rig->AddAxisDelta(verticalAxis, delta.y);
    }
}

}  // namespace fo::touch
