#pragma once
// An on-screen button of the input rig, on a UI control's object: held while a touch that
// began on it lasts (or between Press and Release, for UI pointer events), so the game reads
// it through GetButton / GetButtonDown like any other source. With no button name it feeds
// no rig button and only tells onHeldChanged (a screen button that runs a game action).

#include "platform/engine/Event.h"
#include "platform/touchinput/VirtualControl.h"

#include <string>

namespace fo::touch {

class VirtualButton : public VirtualControl {
public:
    VirtualButton() = default;
    explicit VirtualButton(std::string button) : buttonName(std::move(button)) {}

    std::string buttonName;
    // True when the button goes down, false when it is let go.
    Event<bool> onHeldChanged;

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
