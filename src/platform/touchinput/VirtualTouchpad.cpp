/*
 * Routes the control's touch through the DragSurface on its object and turns the drags that
 * surface reports into rig axis deltas. The pointer methods never write axes themselves; OnDrag
 * does, as the surface's listener.
 */
#include "platform/touchinput/VirtualTouchpad.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/DragSurface.h"

namespace fo::touch {

DragSurface& VirtualTouchpad::Surface() {
    DragSurface* surface = GetComponent<DragSurface>();
    if (!surface) {
        surface = gameObject().AddComponent<DragSurface>();
    }
    // Surface() runs on each pointer event, so the flag keeps it to one listener; a second would
    // add every delta twice.
    if (!listening_) {
        listening_ = true;
        Ref<VirtualTouchpad> self(this);
        surface->onDrag.AddListener([self](const PointerDrag& drag) {
            // The listener holds a Ref and checks it on each drag, since the touchpad may be gone
            // by then.
            if (VirtualTouchpad* pad = self.Get()) {
                pad->OnDrag(drag);
            }
        });
    }
    return *surface;
}

void VirtualTouchpad::PointerDown(glm::vec2 screen, const Rect2D& /*rect*/) {
    held_ = true;
    Surface().BeginDrag(kOwnPointer, screen);
}

void VirtualTouchpad::PointerMoved(glm::vec2 screen, const Rect2D& /*rect*/) {
    if (held_) {
        Surface().MoveDrag(kOwnPointer, screen);
    }
}

void VirtualTouchpad::PointerUp() {
    if (held_) {
        held_ = false;
        Surface().EndDrag(kOwnPointer);
    }
}

void VirtualTouchpad::OnDrag(const PointerDrag& drag) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    const glm::vec2 delta = drag.delta * sensitivity;
    if (TouchInput* rig = input()) {
        rig->AddAxisDelta(horizontalAxis, delta.x);
        rig->AddAxisDelta(verticalAxis, delta.y);
    }
}

}  // namespace fo::touch
