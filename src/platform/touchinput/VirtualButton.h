#pragma once
// An on-screen button of the input rig, on a UI control's object: held while a touch that
// began on it lasts (or between Press and Release, for UI pointer events), so the game reads
// it through GetButton / GetButtonDown like any other source.

#include "platform/touchinput/VirtualControl.h"

#include <string>

namespace fo::touch {

class VirtualButton : public VirtualControl {
public:
    VirtualButton() = default;
    explicit VirtualButton(std::string button) : buttonName(std::move(button)) {}

    std::string buttonName;

    bool held() const { return held_; }
    void Press();
    void Release();

    void PointerDown(glm::vec2 screen, const Rect2D& rect) override;
    void PointerMoved(glm::vec2 /*screen*/, const Rect2D& /*rect*/) override {}
    void PointerUp() override { Release(); }

    std::string TypeName() const override { return "VirtualButton"; }

private:
    void Apply(bool held);

    bool held_ = false;
};

}  // namespace fo::touch
