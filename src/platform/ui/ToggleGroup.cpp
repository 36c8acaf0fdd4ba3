/*
 * Holds weak links to its toggles and enforces the radio rule by calling SetIsOn on them, which
 * calls back into the group. Toggles add and remove themselves through SetGroup and OnDestroy.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

namespace fo {

// Returns a fresh list in joining order, skipping toggles that are gone, so callers can loop while
// members_ changes.
std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (const auto& ref : members_) {
        if (Toggle* t = ref.Get()) {
            out.push_back(t);
        }
    }
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members()) {
        if (t->isOn()) {
            out.push_back(t);
        }
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allowed = allowSwitchOff;
    // Without this, Toggle::Apply would refuse to switch off the last member that is on.
    allowSwitchOff = true;
    for (Toggle* t : Members()) {
        t->SetIsOn(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::Start() {
    const auto members = Members();
    if (!allowSwitchOff && !members.empty() && !AnyTogglesOn()) {
        members.front()->SetIsOn(true);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& ref : members_) {
        if (ref.Get() == &toggle) {
            return;
        }
    }
    members_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also sweeps out links whose toggle no longer exists.
    std::erase_if(members_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    for (Toggle* t : Members()) {
        if (t != &on) {
            t->SetIsOn(false);
        }
    }
}

}  // namespace fo
