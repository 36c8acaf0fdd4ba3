#pragma once
// A push button. onClick holds its click actions; scene code adds them and may replace
// them all (RemoveAllListeners, then AddListener).

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace fo {

class Button : public Selectable {
public:
    Event<> onClick;

    // Runs the click actions when the player can use the button (see IsInteractable);
    // returns whether they ran.
    bool Press();

    bool TapAt(const Rect2D& rect, glm::vec2 point) override;
};

}  // namespace fo
