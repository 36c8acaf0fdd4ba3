/*
 * Turns anchors, pivot, offset and size into a rectangle inside the parent, and offers presets
 * that fill in those fields. The static helpers find or add the component, then overwrite its
 * layout fields.
 */
#include "platform/ui/UiRect.h"

#include "platform/engine/GameObject.h"

namespace fo {

glm::vec2 AnchorPoint(Anchor anchor) {
    switch (anchor) {
        case Anchor::TopLeft:
            return {0.0f, 1.0f};
        case Anchor::Top:
            return {0.5f, 1.0f};
        case Anchor::TopRight:
            return {1.0f, 1.0f};
        case Anchor::Left:
            return {0.0f, 0.5f};
        case Anchor::Center:
            return {0.5f, 0.5f};
        case Anchor::Right:
            return {1.0f, 0.5f};
        case Anchor::BottomLeft:
            return {0.0f, 0.0f};
        case Anchor::Bottom:
            return {0.5f, 0.0f};
        case Anchor::BottomRight:
            return {1.0f, 0.0f};
    }
    // A value outside the enum falls back to the centre.
    return {0.5f, 0.5f};
}

Rect2D UiRect::Place(const Rect2D& parent) const {
    const glm::vec2 lo = parent.min + parent.size * anchorMin;
    const glm::vec2 hi = parent.min + parent.size * anchorMax;
    // sizeDelta is added to the span between the anchors. A 200 wide parent with full stretch and
    // sizeDelta -20 gives 180; a margin too large for the parent gives zero, not a negative size.
    const glm::vec2 size = glm::max(hi - lo + sizeDelta, glm::vec2(0.0f));
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    return {pivotAt - size * pivot, size};
}

void UiRect::SetStretch(float margin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0.0f, 0.0f};
    // The margin is taken off both sides, hence the factor of two; the centred pivot splits it
    // evenly.
    sizeDelta = glm::vec2(-2.0f * margin);
}

void UiRect::SetAnchored(Anchor anchor, glm::vec2 position, glm::vec2 size) {
    const glm::vec2 point = AnchorPoint(anchor);
    anchorMin = point;
    anchorMax = point;
    // Using one point for anchors and pivot makes the position an offset between matching corners.
    pivot = point;
    anchoredPosition = position;
    sizeDelta = size;
}

UiRect& UiRect::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<UiRect>()) {
        return *existing;
    }
    return *object.AddComponent<UiRect>();
}

UiRect& UiRect::Stretch(GameObject& object, float margin) {
    UiRect& rect = Of(object);
    rect.SetStretch(margin);
    return rect;
}

UiRect& UiRect::Anchored(GameObject& object, Anchor anchor, glm::vec2 position, glm::vec2 size) {
    UiRect& rect = Of(object);
    rect.SetAnchored(anchor, position, size);
    return rect;
}

}  // namespace fo
