#pragma once
// Something a canvas draws: an image or a text label. Graphics are also what takes taps:
// a tap lands on the topmost graphic under it whose raycastTarget is on (see UiSystem).

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

namespace fo {

class Graphic : public Component {
public:
    Color color = Color::White();
    // Off: taps pass through this graphic to whatever lies below it.
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Whether a tap at `point` (canvas units) inside this graphic's rect `rect` hits it.
    // The colour's alpha does not matter: a fully faded picture still takes taps.
    virtual bool IsRaycastLocationValid(const Rect2D& rect, glm::vec2 point) const;
};

}  // namespace fo
