// TouchInput's touch handling: which on-screen control, drag surface or UI control a touch
// belongs to.

#include "platform/engine/Engine.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/touchinput/VirtualControl.h"
#include "platform/ui/UiSystem.h"

#include <optional>

namespace fo::touch {

namespace {

std::optional<Rect2D> ScreenRect(Engine& engine, const VirtualControl& control) {
    const UiSystem* ui = engine.services().Get<UiSystem>();
    if (!ui) {
        return std::nullopt;
    }
    return ui->ScreenRectOf(control.gameObject());
}

}  // namespace

bool TouchInput::TouchBegan(int finger, glm::vec2 screen) {
    TouchEnded(finger);  // a finger the front end lost track of starts afresh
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
    if (taker) {
        touches_[finger] = Ref<VirtualControl>(taker);
        taker->PointerDown(screen, takerRect);
        return true;
    }
    UiSystem* ui = engine_.services().Get<UiSystem>();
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

void TouchInput::TouchMoved(int finger, glm::vec2 screen) {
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
