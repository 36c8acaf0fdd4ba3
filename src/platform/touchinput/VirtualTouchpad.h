#pragma once
// The on-screen look area: dragging a touch that began inside it moves the two pointer axes
// by the drag's movement in pixels times `sensitivity`, for the frame in which it moved
// (the same deltas a mouse gives on the desktop). The touch drives the drag surface on the
// same object (added when missing), so other listeners see the same drag events.

#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/VirtualControl.h"

#include <string>

namespace fo {
class DragSurface;
struct PointerDrag;
}  // namespace fo

namespace fo::touch {

class VirtualTouchpad : public VirtualControl {
public:
    std::string horizontalAxis = kMouseX;
    std::string verticalAxis = kMouseY;
    float sensitivity = 0.1f;  // axis units per pixel

    bool held() const { return held_; }

    void PointerDown(glm::vec2 screen, const Rect2D& rect) override;
    void PointerMoved(glm::vec2 screen, const Rect2D& rect) override;
    void PointerUp() override;

    std::string TypeName() const override { return "VirtualTouchpad"; }

private:
    // The control's own touch is one pointer of its surface.
    static constexpr int kOwnPointer = -1;

    DragSurface& Surface();
    void OnDrag(const PointerDrag& drag);

    bool held_ = false;
    bool listening_ = false;
};

}  // namespace fo::touch
