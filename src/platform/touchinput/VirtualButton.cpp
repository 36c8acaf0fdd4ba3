/*
 * Turns touches and Press or Release calls into one held state, written to the rig under this
 * control's source and then told to onHeldChanged listeners.
 */
#include "platform/touchinput/VirtualButton.h"

namespace fo::touch {

void VirtualButton::Press() {
    if (IsActiveAndEnabled()) {
        Apply(true);
    }
}

void VirtualButton::Release() {
    // Tests held_ rather than the active state, so OnDisable can still let go.
    if (held_) {
        Apply(false);
    }
}

void VirtualButton::PointerDown(glm::vec2 /*screen*/, const Rect2D& /*rect*/) {
    Press();
}

void VirtualButton::Apply(bool held) {
    held_ = held;
    if (!buttonName.empty()) {
        if (TouchInput* rig = input()) {
            rig->SetButton(source(), buttonName, held);
        }
    }
    onHeldChanged.Invoke(held);
}

}  // namespace fo::touch
