#pragma once
// An on/off switch (check box or radio button). onValueChanged runs whenever isOn
// changes, whoever changed it; the check mark graphic is shown exactly while it is on.

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace fo {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // The game's way: applies even when not interactable. In a group without
    // allowSwitchOff, switching off the only member that is on is refused.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // The player's way: honours interactable and activation; true when accepted.
    bool Switch(bool on);
    bool TapAt(const Rect2D& rect, glm::vec2 point) override;

    ToggleGroup* group() const { return group_.Get(); }
    // Joins a group (null leaves it). Joining while on switches the group's others off.
    void SetGroup(ToggleGroup* group);

    // The check mark; enabled while on. Set by the scene (CreateToggle sets it).
    void SetGraphic(Graphic* graphic);
    Graphic* graphic() const { return graphic_.Get(); }

protected:
    void OnDestroy() override;

private:
    void Apply(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

}  // namespace fo
