/*
 * Runs short driver scripts against small UI scenes and checks the exit code, the printed report
 * and what the controls did. A script loads a scene, works its controls by path or by screen
 * point, and its expect lines read the store, the texts and the toggles back. Run returns 0 when
 * the script passes and 1 when a command or expectation fails. One scene saves its settings
 * through a click listener; the other reloads itself from inside its own click, which tests when a
 * scene change really happens.
 */
#include "automation/Driver.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fo::automation {
namespace {

// A settings-like screen: Save writes the toggle and the choice into the store.
void BuildSettingsScene(Engine& e) {
    Canvas* canvas = CreateCanvas(e, "MenuCanvas");
    GameObject& root = canvas->gameObject();
    Toggle* sound = CreateToggle(root, "Sound", "Sound", Anchor::Center, {0, 200}, {300, 80});
    Dropdown* quality = CreateDropdown(root, "Quality", {"Low", "Medium", "High"}, Anchor::Center,
                                       {0, 50}, {300, 80});
    Button* save = CreateButton(root, "Save", "Save", Anchor::Center, {0, -100}, {300, 100});
    Text* status = CreateText(root, "Status", "", Anchor::Top, {0, -50}, {600, 80});
    // Here to be refused: the button exists and has a path, but a press on it must fail.
    Button* locked =
        CreateButton(root, "Locked", "Locked", Anchor::BottomLeft, {200, 100}, {200, 100});
    locked->SetInteractable(false);
    // The listener keeps plain pointers to controls of its own scene, so it must not be called
    // after that scene is gone.
    save->onClick.AddListener([&e, sound, quality, status] {
        KeyValueStore* store = e.services().Get<KeyValueStore>();
        // Stored inverted: sound on writes 0 and sound off writes 1, so a script that turns the
        // toggle off expects 1.
        store->SetInt("Sound", sound->isOn() ? 0 : 1);
        store->SetInt("Quality", quality->value());
        status->SetText("Saved");
    });
}

// A screen's "back" control: it asks for the menu, then finishes its own bookkeeping, as a
// screen's click actions do.
class LeaveScreen : public Component {
public:
    explicit LeaveScreen(std::string* farewell) : farewell_(farewell) {}
    void Leave() {
        // The lines below still use this component and its object, so the load must not destroy
        // the scene before the click action returns.
        engine().LoadScene("Menu");
        leaving_ = true;
        *farewell_ = gameObject().name() + " left " + engine().ActiveSceneName();
    }

private:
    // Points to a string outside the scene, so the text can still be read after this component is
    // destroyed.
    std::string* farewell_;
    bool leaving_ = false;
};

class UiCommandsTest : public ::testing::Test {
protected:
    UiCommandsTest() {
        engine.services().Provide<KeyValueStore>(&store);
        engine.scenes().Add(1, "Settings", BuildSettingsScene);
        // Captures the fixture to hand out the address of farewell. The scene's button loads this
        // same scene, so the active name is Menu before and after the change.
        engine.scenes().Add(2, "Menu", [this](Engine& e) {
            Canvas* canvas = CreateCanvas(e, "BackCanvas");
            Button* back = CreateButton(canvas->gameObject(), "Back", "Back", Anchor::Center,
                                        {0, 0}, {300, 100});
            auto* leave = back->gameObject().AddComponent<LeaveScreen>(&farewell);
            back->onClick.AddListener([leave] { leave->Leave(); });
        });
    }

    int Run(const std::string& script) {
        // Drops the report of the previous script, so a search in it cannot match old lines.
        out.str("");
        std::istringstream in(script);
        return driver.Run(in);
    }

    LogCapture quiet;
    DeterministicClock clock;
    Engine engine{clock};
    std::unique_ptr<UiSystem> ui = UiSystem::Install(engine);
    MemoryStore store;
    std::string farewell;
    std::ostringstream out;
    Driver driver{engine, out, false};
};

TEST_F(UiCommandsTest, ScriptPressesAButtonAndChecksTheStore) {
    // Choices count from 0, so 2 is High, the last of the three. The store is checked after the
    // press because the listener is what writes it.
    EXPECT_EQ(Run("scene Settings\n"
                  "toggle MenuCanvas/Sound off\n"
                  "choose MenuCanvas/Quality 2\n"
                  "expect text MenuCanvas/Quality \"High\"\n"
                  "press MenuCanvas/Save\n"
                  "expect store Sound 1\n"
                  "expect store Quality 2\n"
                  "expect text MenuCanvas/Status \"Saved\"\n"
                  "expect toggle MenuCanvas/Sound off\n"),
              0)
        << out.str();
}

TEST_F(UiCommandsTest, WrongExpectationFailsWithItsLineNumber) {
    EXPECT_EQ(Run("scene Settings\n"
                  "press MenuCanvas/Save\n"
                  "expect store Quality 1\n"),
              1);
    EXPECT_NE(out.str().find("line 3: FAILED expect store Quality 1"), std::string::npos)
        << out.str();
}

TEST_F(UiCommandsTest, RefusedControlsFailWithTheReason) {
    // One script line that must fail, and a piece of the reason the driver must print for it.
    struct Case {
        const char* line;
        const char* found;
    };
    const Case cases[] = {
        {"press MenuCanvas/Locked", "not interactable"},
        {"press MenuCanvas/Nowhere", "no object at MenuCanvas/Nowhere"},
        {"press MenuCanvas/Status", "has no button"},
        {"choose MenuCanvas/Quality 3", "has 3 options, no option 3"},
        {"expect text MenuCanvas/Status \"Saved\"", "shows \"\""},
        {"expect toggle MenuCanvas/Sound on", "MenuCanvas/Sound is off"},
        {"expect toggle MenuCanvas/Status on", "has no toggle"},
    };
    for (const auto& c : cases) {
        // The scene is loaded afresh for each case, so Status is still empty and Sound still on,
        // whatever ran before.
        EXPECT_EQ(Run(std::string("scene Settings\n") + c.line + "\n"), 1) << c.line;
        EXPECT_NE(out.str().find(c.found), std::string::npos) << c.line << " -> " << out.str();
    }
}

// The centre is 960, 540 and y grows upwards, so 540 - 100 = 440 hits Save. The stored 0 is the
// untouched dropdown's first choice, which shows that the listener ran.
TEST_F(UiCommandsTest, TapPressesTheControlUnderThePoint) {
    // 1920x1080 screen; Save sits 100 px below the centre.
    EXPECT_EQ(Run("scene Settings\ntap 960 440\nexpect store Quality 0\n"), 0) << out.str();
    EXPECT_NE(out.str().find("Save"), std::string::npos) << out.str();
}

TEST_F(UiCommandsTest, ControlThatLoadsAScenePlaysOnWhileItsSceneIsStillThere) {
    // Pressed and tapped, the control finishes its action before its scene is replaced.
    EXPECT_EQ(Run("scene Menu\npress BackCanvas/Back\nexpect scene Menu\n"), 0) << out.str();
    EXPECT_EQ(farewell, "Back left Menu");
    // Emptied so that the second check proves the tap ran the action again, and does not pass on
    // the text the press left.
    farewell.clear();
    // Starts without a scene line, so it taps the Back button of the scene the press has just
    // loaded. The button sits at the screen's centre, 960, 540.
    EXPECT_EQ(Run("tap 960 540\nexpect scene Menu\nexpect text BackCanvas/Back/Text \"Back\"\n"), 0)
        << out.str();
    EXPECT_EQ(farewell, "Back left Menu");
}

}  // namespace
}  // namespace fo::automation
