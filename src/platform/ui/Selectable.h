#pragma once
// Base of the controls a player works: buttons, toggles, drop-downs, sliders.
// Two ways in: the player's way (a tap through UiSystem::Tap, or Press/Switch/Choose/SlideTo
// as the automation driver uses them) honours `interactable` and activation; the game's
// own calls (SetIsOn, SetValue...) always apply, as scene code sets controls directly.

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <string_view>

namespace fo {

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    // The player can use it now: interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }
    // Why the player cannot use it ("inactive", "disabled", "not interactable"), or "".
    std::string_view RefusalReason() const;

    // A tap at `point` inside the control's own rect `rect` (canvas units). True when the
    // control acted; false when it refused (not interactable or not active).
    virtual bool TapAt(const Rect2D& rect, glm::vec2 point) = 0;

private:
    bool interactable_ = true;
};

}  // namespace fo
