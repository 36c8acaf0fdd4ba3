#include "platform/ui/TextFit.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>

namespace fo {
namespace {

// Side bearings and the rounding of glyph boxes: a pixel past the edge is not seen.
constexpr float kSideTolerance = 1.5f;
// Accents and descenders reach a little above and below the line box of a tight label; a
// whole line more shows as spilling out of the box.
constexpr float kHeightShare = 0.04f;

bool IsShownLabel(const GameObject& object) {
    const Text* text = object.GetComponent<Text>();
    return text && text->IsActiveAndEnabled() && !text->text().empty() && text->color.a > 0.0f;
}

bool Leaves(const Rect2D& lettering, const Rect2D& box, float vertical) {
    return lettering.min.x < box.min.x - kSideTolerance ||
           lettering.max().x > box.max().x + kSideTolerance ||
           lettering.min.y < box.min.y - vertical || lettering.max().y > box.max().y + vertical;
}

}  // namespace

std::vector<UiObstruction> FindOverflowingLabels(const UiSystem& ui,
                                                 const LetteringBounds& bounds) {
    std::vector<UiObstruction> found;
    if (!bounds) {
        return found;
    }
    for (const CanvasLayout& layout : ui.Layout()) {
        if (layout.canvas->EffectiveMode() == RenderMode::WorldSpace) {
            continue;
        }
        for (const UiElement& element : layout.elements) {
            const GameObject& object = *element.object;
            if (!IsShownLabel(object)) {
                continue;
            }
            const Rect2D visible = element.rect.Intersect(element.clip);
            if (visible.size.x <= 0 || visible.size.y <= 0) {
                continue;  // masked away
            }
            const Text& text = *object.GetComponent<Text>();
            const float scale = layout.scaleFactor;
            const Rect2D box{element.rect.min * scale, element.rect.size * scale};
            const std::optional<Rect2D> lettering = bounds(text, box, scale);
            const float vertical =
                std::max(kSideTolerance, kHeightShare * static_cast<float>(text.fontSize) * scale);
            if (lettering && Leaves(*lettering, box, vertical)) {
                found.push_back(
                    {object.Path(),
                     fmt::format("\"{}\" is {:.0f}x{:.0f} px in a {:.0f}x{:.0f} box", text.text(),
                                 lettering->size.x, lettering->size.y, box.size.x, box.size.y)});
            }
        }
    }
    return found;
}

}  // namespace fo
