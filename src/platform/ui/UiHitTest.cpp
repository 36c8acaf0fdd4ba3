// UiSystem::HitTest and Tap: which control a tap reaches.

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

namespace fo {
namespace {

// True when at least one graphic on the element accepts the point. The clip is tested first, so a
// part cut off by an enclosing area takes no taps even where its rect contains the point.
bool TakesTap(const UiElement& e, glm::vec2 point) {
    if (!e.clip.Contains(point)) {
        return false;
    }
    for (const Graphic* g : e.object->GetComponents<Graphic>()) {
        if (g->raycastTarget && g->IsActiveAndEnabled() &&
            g->IsRaycastLocationValid(e.rect, point)) {
            return true;
        }
    }
    return false;
}

// The nearest enabled control on the object or above it, up to the canvas.
Selectable* HandlerOf(GameObject& target, const GameObject& canvasObject) {
    for (GameObject* o = &target; o; o = o->parent()) {
        for (Selectable* s : o->GetComponents<Selectable>()) {
            // A disabled control is passed over and the search goes on upwards, while one that is
            // merely not interactable is returned and blocks the tap.
            if (s->IsActiveAndEnabled()) {
                return s;
            }
        }
        if (o == &canvasObject) {
            break;
        }
    }
    return nullptr;
}

std::string Label(const Selectable& s) {
    return fmt::format("{} ({})", s.gameObject().Path(), s.TypeName());
}

}  // namespace

UiHit UiSystem::HitTest(float x, float y) const {
    const auto layouts = Layout();
    // Layout runs back to front, so both loops go backwards and the first match is the topmost.
    for (auto canvasIt = layouts.rbegin(); canvasIt != layouts.rend(); ++canvasIt) {
        const auto point = ScreenToCanvasPoint(*canvasIt->canvas, {x, y});
        if (!point) {
            continue;
        }
        for (auto e = canvasIt->elements.rbegin(); e != canvasIt->elements.rend(); ++e) {
            if (!TakesTap(*e, *point)) {
                continue;
            }
            UiHit hit;
            hit.target = e->object;
            hit.canvas = canvasIt->canvas;
            hit.canvasPoint = *point;
            // Without a handler the hit is still returned, so a plain graphic stops the tap from
            // reaching what lies beneath.
            if (Selectable* handler = HandlerOf(*e->object, canvasIt->canvas->gameObject())) {
                (handler->interactable() ? hit.control : hit.blockedBy) = handler;
                // This is the handler's rect, not the graphic's: a tap on a button's label reports
                // the whole button.
                hit.controlRect = CanvasRectOf(handler->gameObject()).value_or(Rect2D{});
            }
            return hit;
        }
    }
    return {};
}

UiHit UiSystem::Tap(float x, float y) {
    UiHit hit = HitTest(x, y);
    if (hit.control) {
        // Rect and point are both in canvas units, as TapAt needs to compare them.
        hit.acted = hit.control->TapAt(hit.controlRect, hit.canvasPoint);
    }
    return hit;
}

// The order matters: target is also set when there is a control, so it is tested last.
std::string Describe(const UiHit& hit) {
    if (hit.control) {
        return Label(*hit.control);
    }
    if (hit.blockedBy) {
        return fmt::format("blocked by {} ({}, {})", hit.blockedBy->gameObject().Path(),
                           hit.blockedBy->TypeName(), hit.blockedBy->RefusalReason());
    }
    if (hit.target) {
        return fmt::format("{} (no control)", hit.target->Path());
    }
    return "nothing";
}

}  // namespace fo
