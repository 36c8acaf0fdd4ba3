// TouchInput's touch handling: which on-screen control, drag surface or UI control a touch
// belongs to.

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/touchinput/VirtualControl.h"
#include "platform/ui/UiSystem.h"

#include <optional>
#include <utility>
#include <vector>

namespace fo::touch {

namespace {

std::optional<Rect2D> ScreenRect(Engine& engine, const VirtualControl& control) {
    const UiSystem* ui = engine.services().Get<UiSystem>();
    if (!ui) {
        return std::nullopt;
    }
    return ui->ScreenRectOf(control.gameObject());
}

// Where an object is drawn: its canvas's place back to front, then its own inside it; null
// when it is on no shown canvas.
std::optional<std::pair<std::size_t, std::size_t>> DrawPlace(
    const std::vector<CanvasLayout>& layouts, const GameObject& object) {
    for (std::size_t c = 0; c < layouts.size(); ++c) {
        const auto& elements = layouts[c].elements;
        for (std::size_t e = 0; e < elements.size(); ++e) {
            if (elements[e].object == &object) {
                return std::pair(c, e);
            }
        }
    }
    return std::nullopt;
}

// A screen drawn over the controls (a pause or briefing panel, a button above the pad) takes
// the touches that land on it, as it takes taps: the control is covered when the topmost
// graphic under the point is neither its own nor drawn below it.
bool Covered(const UiSystem& ui, const VirtualControl& control, glm::vec2 screen) {
    const UiHit hit = ui.HitTest(screen.x, screen.y);
    if (!hit.target || hit.target->IsDescendantOf(&control.gameObject()) ||
        hit.target == &control.gameObject()) {
        return false;
    }
    const auto layouts = ui.Layout();
    const auto over = DrawPlace(layouts, *hit.target);
    const auto own = DrawPlace(layouts, control.gameObject());
    return over && own && *over > *own;
}

}  // namespace

bool TouchInput::TouchBegan(int finger, glm::vec2 screen) {
    const Feed feed(*this);
    Report(feed, RigInput::Touch(RigInput::Kind::TouchBegan, finger, screen.x, screen.y));
    TouchEnded(finger);  // a finger the front end lost track of starts afresh
    if (screenOverlay && screenOverlay(screen)) {
        return true;
    }
    VirtualControl* taker = nullptr;
    Rect2D takerRect;
    for (VirtualControl* control : engine_.FindObjectsOfType<VirtualControl>()) {
        if (!control->IsActiveAndEnabled()) {
            continue;
        }
        if (auto rect = ScreenRect(engine_, *control); rect && rect->Contains(screen)) {
            taker = control;  // later controls draw on top of earlier ones
            takerRect = *rect;
        }
    }
    UiSystem* ui = engine_.services().Get<UiSystem>();
    if (taker && ui && Covered(*ui, *taker, screen)) {
        taker = nullptr;
    }
    if (taker) {
        touches_[finger] = Ref<VirtualControl>(taker);
        taker->PointerDown(screen, takerRect);
        return true;
    }
    if (!ui) {
        return false;
    }
    if (ui->BeginDrag(finger, screen)) {
        uiDrags_.insert(finger);
        return true;
    }
    ui->Tap(screen.x, screen.y);
    return false;
}

const VirtualControl* TouchInput::ControlOf(int finger) const {
    auto it = touches_.find(finger);
    return it == touches_.end() ? nullptr : it->second.Get();
}

void TouchInput::TouchMoved(int finger, glm::vec2 screen) {
    const Feed feed(*this);
    Report(feed, RigInput::Touch(RigInput::Kind::TouchMoved, finger, screen.x, screen.y));
    if (uiDrags_.contains(finger)) {
        if (UiSystem* ui = engine_.services().Get<UiSystem>()) {
            ui->MoveDrag(finger, screen);
        }
        return;
    }
    auto it = touches_.find(finger);
    if (it == touches_.end()) {
        return;
    }
    VirtualControl* control = it->second.Get();
    if (!control || !control->IsActiveAndEnabled()) {
        touches_.erase(it);
        return;
    }
    if (auto rect = ScreenRect(engine_, *control)) {
        control->PointerMoved(screen, *rect);
    }
}

void TouchInput::TouchEnded(int finger) {
    const Feed feed(*this);
    Report(feed, RigInput::Touch(RigInput::Kind::TouchEnded, finger));
    if (uiDrags_.erase(finger) > 0) {
        if (UiSystem* ui = engine_.services().Get<UiSystem>()) {
            ui->EndDrag(finger);
        }
        return;
    }
    auto it = touches_.find(finger);
    if (it == touches_.end()) {
        return;
    }
    VirtualControl* control = it->second.Get();
    touches_.erase(it);
    if (control) {
        control->PointerUp();
    }
}

}  // namespace fo::touch
