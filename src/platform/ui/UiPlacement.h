#pragma once
// One step of the layout walk, shared by the whole-canvas layout and single-object rect
// queries: where a child lands given where its parent landed. Internal to the toolkit.

#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

namespace fo {

class GameObject;

struct UiPlacement {
    Rect2D local;  // laid out in the parent's unscaled units
    // Maps local units to canvas units: the transform scales accumulated down the tree.
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    Rect2D rect;       // in canvas units
    Rect2D clip;       // what the masks above leave visible of this object
    Rect2D childClip;  // the same for its children (its own mask applied)
    Rect2D screen;     // the whole screen in canvas units, for objects that fill it

    // `screenRect` defaults to the root rect (a canvas that is not inset).
    static UiPlacement Root(const Rect2D& rootRect);
    static UiPlacement Root(const Rect2D& rootRect, const Rect2D& screenRect);
    // Objects without a UiRect take their parent's rect.
    UiPlacement Child(const GameObject& child) const;
};

}  // namespace fo
