/*
 * Keeps a clamped value and mirrors it in the anchors of the optional fill and handle. Taps become
 * a fraction along the axis and go through SlideTo, which checks that the control is usable, to
 * Apply, which updates the visuals before raising the event.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace fo {

void Slider::SetValue(float value) {
    Apply(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Apply(value, false);
}

bool Slider::SlideTo(float value) {
    if (!IsInteractable()) {
        return false;
    }
    SetValue(value);
    return true;
}

bool Slider::TapAt(const Rect2D& rect, glm::vec2 point) {
    const int axis = Axis();
    if (rect.size[axis] <= 0) {
        // A rect without length gives no position, so the value stays, but the caller still learns
        // whether the control accepts taps.
        return SlideTo(value_);
    }
    // With the rect starting at 100 and 200 long, a tap at 150 gives 0.25, or 0.75 when reversed.
    float t = (point[axis] - rect.min[axis]) / rect.size[axis];
    if (Reversed()) {
        t = 1.0f - t;
    }
    return SlideTo(t);
}

void Slider::SetFillRect(UiRect* fill) {
    fill_ = fill;
    // Placed right away, because Apply skips the visuals when the value does not change.
    UpdateVisuals();
}

void Slider::SetHandleRect(UiRect* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::Apply(float value, bool notify) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

int Slider::Axis() const {
    return (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft)
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    // Position along the axis from its low end. Reversed with value 0.3, this is 0.7 and the fill
    // spans 0.7 to 1.
    const float at = Reversed() ? 1.0f - value_ : value_;
    if (UiRect* fill = fill_.Get()) {
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {1.0f, 1.0f};
        if (Reversed()) {
            fill->anchorMin[axis] = at;
        } else {
            fill->anchorMax[axis] = at;
        }
    }
    if (UiRect* handle = handle_.Get()) {
        handle->anchorMin = {0.0f, 0.0f};
        handle->anchorMax = {1.0f, 1.0f};
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

}  // namespace fo
