#pragma once
// Radio behaviour for toggles: switching one member on switches the others off. Without
// allowSwitchOff one member always stays on: the player cannot switch the last one off,
// and the group switches its first member on when it starts with none on.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace fo {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the members that are on
    std::vector<Toggle*> Members() const;
    // Switches every member off (with their events), even without allowSwitchOff.
    void SetAllTogglesOff();

protected:
    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // `on` was just switched on: every other member goes off.
    void NotifyToggleOn(Toggle& on);

    std::vector<Ref<Toggle>> members_;
};

}  // namespace fo
