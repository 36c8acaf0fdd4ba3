#pragma once
// The rectangle of a UI object, anchored in its parent's rectangle (a RectTransform).
// anchorMin/anchorMax are fractions (0..1) of the parent rect; equal anchors make a
// fixed-size control placed at a point of the parent, different anchors stretch with it.
// pivot is the fraction of the own rect that anchoredPosition places and that the
// object's transform scale grows from. Units are canvas units (the reference resolution
// of a scaling canvas). Transform rotation is not applied to UI rectangles.

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

namespace fo {

class GameObject;

enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The point of a rectangle an anchor preset names, as fractions (TopLeft is (0, 1)).
glm::vec2 AnchorPoint(Anchor anchor);

class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // Covers the whole screen whatever its parent (a panel's backdrop, which must hide the
    // game even beside a safe area that leaves room for banners). The anchors are ignored.
    bool fillsScreen = false;

    // This rectangle inside a parent rectangle, both in the parent's units (scale not applied).
    Rect2D Place(const Rect2D& parent) const;

    // Fills the parent, inset by `margin` on every side (negative margins grow past it).
    void SetStretch(float margin = 0.0f);
    // A size-by-size control whose `anchor` point sits at `position` from the same point of
    // the parent (TopRight with position (-10, -10) is 10 units in from the top-right corner).
    void SetAnchored(Anchor anchor, glm::vec2 position, glm::vec2 size);

    // The object's UiRect (added when missing), set up in one call.
    static UiRect& Stretch(GameObject& object, float margin = 0.0f);
    static UiRect& Anchored(GameObject& object, Anchor anchor, glm::vec2 position, glm::vec2 size);
    static UiRect& Of(GameObject& object);
};

}  // namespace fo
