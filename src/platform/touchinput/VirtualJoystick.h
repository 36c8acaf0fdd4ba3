#pragma once
// The on-screen movement stick: a UI object whose rect is the stick's travel. A touch inside
// it sets the two axes to where the finger is from the rect's centre, as a fraction of the
// rect's half size (the smaller side), so the edge of a square rect is full deflection; the
// value is limited to length 1. Letting go, or switching the stick off, centres it.

#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/VirtualControl.h"

#include <string>

namespace fo::touch {

class VirtualJoystick : public VirtualControl {
public:
    std::string horizontalAxis = kJoystickMoveX;
    std::string verticalAxis = kJoystickMoveY;

    // The deflection now, each component -1..1, length at most 1.
    glm::vec2 value() const { return value_; }
    bool held() const { return held_; }

    void PointerDown(glm::vec2 screen, const Rect2D& rect) override;
    void PointerMoved(glm::vec2 screen, const Rect2D& rect) override;
    void PointerUp() override;

    std::string TypeName() const override { return "VirtualJoystick"; }

private:
    void Apply(glm::vec2 deflection);

    glm::vec2 value_{0.0f};
    bool held_ = false;
};

}  // namespace fo::touch
