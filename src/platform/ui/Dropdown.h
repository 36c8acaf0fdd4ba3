#pragma once
// A choice list: options, the chosen index (value) and a change event. The caption text
// shows the chosen option. A tap opens the list of options on top of its canvas (with a
// full-screen blocker behind it that closes the list when tapped); tapping an option
// chooses it and closes the list. The list objects are "Blocker" and "Dropdown List" with
// items "Item <i>: <option>", children of the root canvas while the list is open.

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace fo {

class GameObject;

class Dropdown : public Selectable {
public:
    Event<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    // The value is kept when it still names an option, otherwise it moves to the last one
    // (without the event).
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    // No options left; the value goes back to 0 (without the event).
    void ClearOptions();

    int value() const { return value_; }
    // A value outside the options is clamped into them with a logged error; the event runs
    // when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    // The player's way: honours interactable and activation; true when accepted.
    bool Choose(int index);

    void SetCaptionText(Text* caption);
    Text* captionText() const { return caption_.Get(); }
    void RefreshShownValue();

    // Opens the list (logged and refused outside a canvas or without a UI system).
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    GameObject* list() const { return list_.Get(); }

    // Opens the list, or closes it when open.
    bool TapAt(const Rect2D& rect, glm::vec2 point) override;

protected:
    void OnDisable() override;

private:
    void Apply(int value, bool notify);
    void BuildItems(GameObject& list, float itemHeight);

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<Text> caption_;
    Ref<GameObject> blocker_;
    Ref<GameObject> list_;
};

}  // namespace fo
