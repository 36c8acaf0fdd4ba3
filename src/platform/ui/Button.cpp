#include "platform/ui/Button.h"

namespace fo {

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    // Keep the button alive while its actions run: one of them may destroy it.
    auto self = shared_from_this();
    onClick.Invoke();
    return true;
}

bool Button::TapAt(const Rect2D& /*rect*/, glm::vec2 /*point*/) {
    return Press();
}

}  // namespace fo
