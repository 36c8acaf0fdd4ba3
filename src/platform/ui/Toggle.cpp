/*
 * Keeps a toggle's state, its check mark and its group in step. Both setters and the player's
 * Switch end in Apply, which may refuse, then stores the state, updates the graphic, tells the
 * group and fires the event, in that order.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace fo {

void Toggle::SetIsOn(bool on) {
    Apply(on, true);
}

// Silences this toggle's event only; group members it switches off still fire theirs.
void Toggle::SetIsOnWithoutNotify(bool on) {
    Apply(on, false);
}

bool Toggle::Switch(bool on) {
    if (!IsInteractable()) {
        return false;
    }
    SetIsOn(on);
    return true;
}

bool Toggle::TapAt(const Rect2D& /*rect*/, glm::vec2 /*point*/) {
    return Switch(!isOn_);
}

void Toggle::Apply(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* g = group_.Get();
    const bool grouped = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (grouped && !on && !g->allowSwitchOff) {
        // Only refuse when this is the member holding the group on.
        const auto active = g->ActiveToggles();
        if (active.size() == 1 && active.front() == this) {
            return;
        }
    }
    // Holds the toggle alive until Apply returns, even if a handler drops the last other
    // reference.
    auto self = shared_from_this();
    // Must come before NotifyToggleOn: with two members on, the old one is no longer the sole
    // active toggle, so its switch-off is not refused.
    isOn_ = on;
    ShowGraphic();
    if (grouped && on) {
        g->NotifyToggleOn(*this);
    }
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == group_.Get()) {
        return;
    }
    if (ToggleGroup* old = group_.Get()) {
        old->Unregister(*this);
    }
    group_ = group;
    if (group) {
        group->Register(*this);
        if (isOn_ && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) {
        g->SetEnabled(isOn_);
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) {
        g->Unregister(*this);
    }
}

}  // namespace fo
