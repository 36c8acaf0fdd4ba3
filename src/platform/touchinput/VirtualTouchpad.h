#pragma once
// The on-screen look area: dragging a touch that began inside it moves the two pointer axes
// by the drag's movement in pixels times `sensitivity`, for the frame in which it moved
// (the same deltas a mouse gives on the desktop).

#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/VirtualControl.h"

#include <string>

namespace fo::touch {

class VirtualTouchpad : public VirtualControl {
public:
    std::string horizontalAxis = kMouseX;
    std::string verticalAxis = kMouseY;
    float sensitivity = 0.1f;  // axis units per pixel

    bool held() const { return held_; }

    void PointerDown(glm::vec2 screen, const Rect2D& rect) override;
    void PointerMoved(glm::vec2 screen, const Rect2D& rect) override;
    void PointerUp() override { held_ = false; }

    std::string TypeName() const override { return "VirtualTouchpad"; }

private:
    glm::vec2 last_{0.0f};
    bool held_ = false;
};

}  // namespace fo::touch
