#pragma once
// Base of the on-screen controls that feed the input rig from touches: a UI object's rect
// takes the touches that begin inside it (TouchInput::TouchBegan) and follows them until they
// end. Each control is its own input source; switching it off or destroying it releases what
// it held.

#include "platform/engine/Component.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

namespace fo::touch {

class VirtualControl : public Component {
public:
    // `screen` is the touch in screen pixels, `rect` the control's screen rect now.
    virtual void PointerDown(glm::vec2 screen, const Rect2D& rect) = 0;
    virtual void PointerMoved(glm::vec2 screen, const Rect2D& rect) = 0;
    virtual void PointerUp() = 0;

protected:
    void OnDisable() override;
    // The installed rig (null, with an error logged once, when there is none) and this
    // control's source in it.
    TouchInput* input();
    SourceId source();

private:
    SourceId source_ = kDirectSource;
    bool warned_ = false;
};

}  // namespace fo::touch
