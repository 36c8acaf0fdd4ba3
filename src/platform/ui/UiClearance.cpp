/*
 * Checks the laid-out elements of canvases that are not in world space and lists the labels and
 * controls that are covered or cut off. Each element is filtered by whether it is shown, cut to
 * its clip, turned into pixels, then compared with the reserved areas and the window. These tests
 * are independent, so one element can appear several times.
 */
#include "platform/ui/UiClearance.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace fo {
namespace {

// Rounding of the layout arithmetic: a control flush against a banner is clear of it.
constexpr float kTolerance = 0.5f;

bool IsShownLabel(const GameObject& object) {
    const Text* text = object.GetComponent<Text>();
    return text && text->IsActiveAndEnabled() && !text->text().empty() && text->color.a > 0.0f;
}

bool IsShownControl(const GameObject& object,
                    const std::function<bool(const GameObject&)>& isControl) {
    // A disabled Selectable does not rule the object out: the caller's test, which may be empty,
    // still decides.
    for (const Selectable* control : object.GetComponents<Selectable>()) {
        if (control->IsActiveAndEnabled()) {
            return true;
        }
    }
    return isControl && isControl(object);
}

bool Overlaps(const Rect2D& a, const Rect2D& b) {
    const Rect2D both = a.Intersect(b);
    // Both sides must pass the tolerance: a strip 300 wide but 0.4 high does not count.
    return both.size.x > kTolerance && both.size.y > kTolerance;
}

bool Inside(const Rect2D& inner, glm::vec2 screen) {
    return inner.min.x >= -kTolerance && inner.min.y >= -kTolerance &&
           inner.max().x <= screen.x + kTolerance && inner.max().y <= screen.y + kTolerance;
}

}  // namespace

std::vector<UiObstruction> FindObstructions(
    const UiSystem& ui, const std::function<bool(const GameObject&)>& isControl) {
    std::vector<UiObstruction> found;
    const std::vector<ReservedArea> reserved = ui.ReservedAreas();
    const glm::vec2 screen = ui.screenSize();
    for (const CanvasLayout& layout : ui.Layout()) {
        if (layout.canvas->EffectiveMode() == RenderMode::WorldSpace) {
            continue;
        }
        for (const UiElement& element : layout.elements) {
            const GameObject& object = *element.object;
            if (!IsShownLabel(object) && !IsShownControl(object, isControl)) {
                continue;
            }
            const Rect2D visible = element.rect.Intersect(element.clip);
            if (visible.size.x <= 0 || visible.size.y <= 0) {
                continue;  // masked away (a page of a paged view off to the side)
            }
            // Layout rects are in canvas units, the screen in pixels: at scale 2, a 100x50 part is
            // 200x100.
            const Rect2D pixels{visible.min * layout.scaleFactor,
                                visible.size * layout.scaleFactor};
            for (const ReservedArea& area : reserved) {
                // No break here, so an element under two areas is reported for both.
                if (Overlaps(pixels, area.rect)) {
                    found.push_back({object.Path(), "under " + area.name});
                }
            }
            if (!Inside(pixels, screen)) {
                found.push_back({object.Path(), "outside the window"});
            }
        }
    }
    return found;
}

}  // namespace fo
