#pragma once
// Whether every shown label's lettering fits its box as the renderer draws it. Only the
// window's font can say how wide a word is, so the window provides the measure (a headless
// run has none); the driver's `expect text-fits` reads the answer.

#include "platform/ui/UiClearance.h"
#include "platform/ui/UiTypes.h"

#include <functional>
#include <optional>
#include <vector>

namespace fo {

class Text;
class UiSystem;

// The box (pixels) the label's glyphs cover when it is drawn in `pixelRect` at
// `pixelsPerUnit`; nothing when it letters nothing.
using LetteringBounds =
    std::function<std::optional<Rect2D>(const Text&, const Rect2D& pixelRect, float pixelsPerUnit)>;

// The measure as a service: the window provides it while its font is loaded.
struct TextLettering {
    LetteringBounds bounds;
};

// Every shown label of the screen-space canvases whose lettering leaves its box, in drawing
// order.
std::vector<UiObstruction> FindOverflowingLabels(const UiSystem& ui, const LetteringBounds& bounds);

}  // namespace fo
