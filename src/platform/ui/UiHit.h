#pragma once
// What a tap found (UiSystem::HitTest). A tap lands on the topmost graphic under the point
// that takes taps; the control that handles it is the nearest enabled control on that
// graphic's object or above it. A control that is not interactable still swallows the tap
// (what lies below is not reached) but is reported in blockedBy, not as `control`.

#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <string>

namespace fo {

class Canvas;
class GameObject;
class Selectable;

struct UiHit {
    GameObject* target = nullptr;     // the graphic's object; null when the tap hit no UI
    Canvas* canvas = nullptr;         // the root canvas it belongs to
    Selectable* control = nullptr;    // the control that will act, when it is interactable
    Selectable* blockedBy = nullptr;  // the control that swallowed the tap without acting
    glm::vec2 canvasPoint{0.0f};      // the tap in the canvas's units
    Rect2D controlRect;               // the control's rect, canvas units
    bool acted = false;               // Tap only: the control acted on the tap

    bool HitUi() const { return target != nullptr; }
    explicit operator bool() const { return control != nullptr; }
};

// One line for logs and the automation driver: "Canvas/Menu/Play (Button)",
// "blocked by Canvas/Menu/Play (Button, not interactable)", "Canvas/Menu (no control)" or
// "nothing".
std::string Describe(const UiHit& hit);

}  // namespace fo
