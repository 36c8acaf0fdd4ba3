#pragma once
// A value from 0 to 1 set by sliding along the control. The fill rect (anchored from the
// start edge to the value) and the handle rect (anchored at the value) follow the value.

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace fo {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Event<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;

    float value() const { return value_; }
    // Clamped to 0..1; the event runs when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    // The player's way: honours interactable and activation; true when accepted.
    bool SlideTo(float value);
    // A tap sets the value to the tapped point along the direction.
    bool TapAt(const Rect2D& rect, glm::vec2 point) override;

    void SetFillRect(UiRect* fill);
    void SetHandleRect(UiRect* handle);

private:
    void Apply(float value, bool notify);
    void UpdateVisuals();
    int Axis() const;
    bool Reversed() const;

    float value_ = 0.0f;
    Ref<UiRect> fill_;
    Ref<UiRect> handle_;
};

}  // namespace fo
