// Commands that work the user interface as a player would: press, toggle, choose, tap, and
// read what a label shows and whether a toggle is on.

#include "automation/Driver.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

#include <limits>

namespace fo::automation {
namespace {

// The component of type T on the object at PATH, or the outcome explaining why not.
template <typename T>
T* Control(Driver& d, const std::string& path, const char* kind, Outcome* why) {
    GameObject* object = d.engine().Find(path);
    if (!object) {
        *why = Outcome::Fail("no object at " + path);
        return nullptr;
    }
    T* control = object->GetComponent<T>();
    if (!control) {
        *why = Outcome::Fail(path + " has no " + kind);
    }
    return control;
}

Outcome Press(Driver& d, const Args& a) {
    Outcome why;
    Button* button = Control<Button>(d, a[0], "button", &why);
    if (!button) {
        return why;
    }
    if (!button->Press()) {
        return Outcome::Fail(a[0] +
                             " did not take the press: " + std::string(button->RefusalReason()));
    }
    return Outcome::Ok();
}

Outcome SwitchToggle(Driver& d, const Args& a) {
    const bool on = OnOffOf(a[1]);
    Outcome why;
    Toggle* toggle = Control<Toggle>(d, a[0], "toggle", &why);
    if (!toggle) {
        return why;
    }
    if (!toggle->Switch(on)) {
        return Outcome::Fail(a[0] + " did not switch: " + std::string(toggle->RefusalReason()));
    }
    return Outcome::Ok();
}

Outcome Choose(Driver& d, const Args& a) {
    const int index = IntOf(a[1]);
    Outcome why;
    Dropdown* dropdown = Control<Dropdown>(d, a[0], "choice list", &why);
    if (!dropdown) {
        return why;
    }
    if (index < 0 || index >= static_cast<int>(dropdown->options().size())) {
        return Outcome::Fail(a[0] + " has " + std::to_string(dropdown->options().size()) +
                             " options, no option " + a[1]);
    }
    if (!dropdown->Choose(index)) {
        return Outcome::Fail(a[0] +
                             " did not take the choice: " + std::string(dropdown->RefusalReason()));
    }
    return Outcome::Ok();
}

Outcome Tap(Driver& d, const Args& a) {
    UiSystem* ui = d.engine().services().Get<UiSystem>();
    if (!ui) {
        return Outcome::Fail("no user interface is running");
    }
    const glm::vec2 point(static_cast<float>(NumberOf(a[0])), static_cast<float>(NumberOf(a[1])));
    // The screens drawn over the game (dialogs, ads) take a tap first, as a finger's.
    if (touch::TouchInput* rig = touch::TouchInput::Find(d.engine());
        rig && rig->screenOverlay && rig->screenOverlay(point)) {
        return Outcome::Ok("taken by a screen over the game");
    }
    UiHit hit = ui->Tap(point.x, point.y);
    return Outcome::Ok(Describe(hit));
}

// What a label shows: its own text, a choice list's caption, or a button's label.
const Text* ShownText(const GameObject& object) {
    if (const Text* own = object.GetComponent<Text>()) {
        return own;
    }
    if (const Dropdown* dropdown = object.GetComponent<Dropdown>()) {
        return dropdown->captionText();
    }
    return object.GetComponentInChildren<Text>(true);
}

Outcome ExpectText(Driver& d, const Args& a) {
    GameObject* object = d.engine().Find(a[0]);
    if (!object) {
        return Outcome::Fail("no object at " + a[0]);
    }
    const Text* text = ShownText(*object);
    if (!text) {
        return Outcome::Fail(a[0] + " shows no text");
    }
    if (text->text() == a[1]) {
        return Outcome::Ok();
    }
    return Outcome::Fail(a[0] + " shows \"" + text->text() + "\"");
}

Outcome ExpectToggle(Driver& d, const Args& a) {
    Outcome why;
    const Toggle* toggle = Control<Toggle>(d, a[0], "toggle", &why);
    if (!toggle) {
        return why;
    }
    if (toggle->isOn() == OnOffOf(a[1])) {
        return Outcome::Ok();
    }
    return Outcome::Fail(a[0] + (toggle->isOn() ? " is on" : " is off"));
}

}  // namespace

void RegisterUiCommands(Driver& d) {
    d.AddCommand("press", {"press PATH", 1, 1, Press});
    d.AddCommand("toggle",
                 {"toggle PATH on|off", 2, 2, SwitchToggle, EachWord({{}, OnOff("toggle")})});
    d.AddCommand("choose",
                 {"choose PATH INDEX", 2, 2, Choose,
                  EachWord({{}, WholeNumber("INDEX", 0, std::numeric_limits<int>::max())})});
    // X Y in screen pixels from the bottom-left corner.
    d.AddCommand("tap", {"tap X Y", 2, 2, Tap, EachWord({Number("X"), Number("Y")})});
    d.AddExpectation("text", {"text PATH \"TEXT\"", 2, 2, ExpectText});
    d.AddExpectation("toggle",
                     {"toggle PATH on|off", 2, 2, ExpectToggle, EachWord({{}, OnOff("toggle")})});
}

}  // namespace fo::automation
