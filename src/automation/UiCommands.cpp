// Commands that work the user interface as a player would: press, toggle, choose, tap, and
// read what a label shows and whether a toggle is on.

#include "automation/Driver.h"
#include "automation/ScreenPoint.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/touchinput/VirtualControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiClearance.h"
#include "platform/ui/UiSystem.h"

#include <limits>
#include <optional>
#include <string>

namespace fo::automation {
namespace {

// The component of type T on the object at PATH, or the outcome explaining why not.
template <typename T>
T* Control(Driver& d, const std::string& path, const char* kind, Outcome* why) {
    // On failure `why` is filled in and null is returned; on success `why` is left alone. Callers
    // must therefore test the pointer first and use `why` only when it is null.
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
    // Finding the button is not enough, since the button itself may refuse. The reason is asked
    // for straight after the refusal, while it still belongs to this press.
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
    // The wanted state is passed in rather than flipped, so a script need not know how the toggle
    // stood before.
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
    // The word check cannot know how many options there are, so the upper limit is tested once the
    // list is found. Indexes start at 0: with three options, 2 is the last accepted and 3 fails.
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

Outcome TapAt(Driver& d, glm::vec2 point) {
    UiSystem* ui = d.engine().services().Get<UiSystem>();
    if (!ui) {
        return Outcome::Fail("no user interface is running");
    }
    // The screens drawn over the game (dialogs, ads) take a tap first, as a finger's.
    if (touch::TouchInput* rig = touch::TouchInput::Find(d.engine());
        rig && rig->screenOverlay && rig->screenOverlay(point)) {
        return Outcome::Ok("taken by a screen over the game");
    }
    UiHit hit = ui->Tap(point.x, point.y);
    return Outcome::Ok(Describe(hit));
}

Outcome Tap(Driver& d, const Args& a) {
    return TapAt(d, {static_cast<float>(NumberOf(a[0])), static_cast<float>(NumberOf(a[1]))});
}

// A tap at the centre of a control, wherever the layout puts it.
Outcome TapOn(Driver& d, const Args& a) {
    Outcome why;
    const auto point = ScreenPointOn(d, a[0], {0.0f, 0.0f}, &why);
    return point ? TapAt(d, *point) : why;
}

// What a label shows: its own text, a choice list's caption, or a button's label.
const Text* ShownText(const GameObject& object) {
    // The order decides which text counts when several are present. The object's own text wins,
    // and a choice list answers with its caption before the children are searched, where another
    // text could be found first. A list without a caption gives null and the search is not tried.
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
    // The whole text must be equal, including case and spaces; part of a label does not match.
    if (text->text() == a[1]) {
        return Outcome::Ok();
    }
    return Outcome::Fail(a[0] + " shows \"" + text->text() + "\"");
}

Outcome ExpectToggle(Driver& d, const Args& a) {
    Outcome why;
    // Shares its lookup and failure messages with SwitchToggle but only reads the state.
    const Toggle* toggle = Control<Toggle>(d, a[0], "toggle", &why);
    if (!toggle) {
        return why;
    }
    if (toggle->isOn() == OnOffOf(a[1])) {
        return Outcome::Ok();
    }
    return Outcome::Fail(a[0] + (toggle->isOn() ? " is on" : " is off"));
}

std::string ObstructionsAt(UiSystem& ui) {
    std::string message;
    const auto found = FindObstructions(ui, [](const GameObject& object) {
        const auto* control = object.GetComponent<touch::VirtualControl>();
        return control && control->IsActiveAndEnabled();
    });
    for (const UiObstruction& o : found) {
        message += (message.empty() ? "" : "; ") + o.path + " " + o.what;
    }
    return message;
}

std::optional<glm::vec2> SizeOf(const std::string& word) {
    const auto x = word.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    try {
        const int w = std::stoi(word.substr(0, x));
        const int h = std::stoi(word.substr(x + 1));
        if (w > 0 && h > 0 && w <= 16384 && h <= 16384) {
            return glm::vec2(w, h);
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<std::string> SizesCheck(Driver&, const Args& a) {
    for (const std::string& word : a) {
        if (!SizeOf(word)) {
            return "expected a screen size WIDTHxHEIGHT (1-16384 each), not \"" + word + "\"";
        }
    }
    return std::nullopt;
}

// Every shown control and label clear of the showing banners and inside the window, on
// this screen or on each screen size named (then the size is put back); a failure names
// each one that is not, and what covers it.
Outcome ExpectClearOfAds(Driver& d, const Args& a) {
    UiSystem* ui = d.engine().services().Get<UiSystem>();
    if (!ui) {
        return Outcome::Fail("no user interface is running");
    }
    if (a.empty()) {
        const std::string found = ObstructionsAt(*ui);
        return found.empty() ? Outcome::Ok() : Outcome::Fail(found);
    }
    const glm::vec2 kept = ui->screenSize();
    std::string message;
    for (const std::string& word : a) {
        ui->SetScreenSize(*SizeOf(word));
        if (const std::string found = ObstructionsAt(*ui); !found.empty()) {
            message += (message.empty() ? "" : " | ") + word + ": " + found;
        }
    }
    ui->SetScreenSize(kept);
    return message.empty() ? Outcome::Ok() : Outcome::Fail(message);
}

// Only the window's font measures lettering: a headless run has none to ask.
Outcome ExpectTextFits(Driver& d, const Args& /*a*/) {
    UiSystem* ui = d.engine().services().Get<UiSystem>();
    const auto* lettering = d.engine().services().Get<TextLettering>();
    if (!ui || !lettering) {
        return Outcome::Fail("no window's font to measure with: text-fits runs with --window");
    }
    std::string message;
    for (const UiObstruction& o : FindOverflowingLabels(*ui, lettering->bounds)) {
        message += (message.empty() ? "" : "; ") + o.path + " " + o.what;
    }
    return message.empty() ? Outcome::Ok() : Outcome::Fail(message);
}

// Headless runs have no window: this sets the screen the layout is made for.
Outcome ScreenSize(Driver& d, const Args& a) {
    UiSystem* ui = d.engine().services().Get<UiSystem>();
    if (!ui) {
        return Outcome::Fail("no user interface is running");
    }
    ui->SetScreenSize({static_cast<float>(NumberOf(a[0])), static_cast<float>(NumberOf(a[1]))});
    return Outcome::Ok();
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
    d.AddCommand("tap-on", {"tap-on PATH", 1, 1, TapOn});
    d.AddCommand("screen-size",
                 {"screen-size WIDTH HEIGHT", 2, 2, ScreenSize,
                  EachWord({WholeNumber("WIDTH", 1, 16384), WholeNumber("HEIGHT", 1, 16384)})});
    d.AddExpectation("clear-of-ads",
                     {"clear-of-ads [WIDTHxHEIGHT ...]", 0, 8, ExpectClearOfAds, SizesCheck});
    d.AddExpectation("text", {"text PATH \"TEXT\"", 2, 2, ExpectText});
    d.AddExpectation("text-fits", {"text-fits", 0, 0, ExpectTextFits});
    d.AddExpectation("toggle",
                     {"toggle PATH on|off", 2, 2, ExpectToggle, EachWord({{}, OnOff("toggle")})});
}

}  // namespace fo::automation
