// A scene's screens on the back stack: back presses the top-most open screen's own way out
// (close, back, later, resume), the screen listed last lying on top; a screen showing no way
// out keeps the key; a screen's own action (the main menu's quit) runs instead when given.

#include "flow/BackKeyScreens.h"

#include "MenuFixture.h"
#include "platform/touchinput/InputNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"

#include <string>
#include <vector>

namespace {

class BackKeyScreensTest : public menu_test::MenuTest {
protected:
    BackKeyScreensTest() {
        canvas = &fo::CreateCanvas(engine, "Canvas")->gameObject();
        store = Screen("StorePanel", "CloseButton");
        popup = Screen("Popup", "CloseButton");
        ending = Screen("LevelCompletePanel", "ReplayButton");
        screens = engine.CreateObject("BackKey")->AddComponent<BackKeyScreens>();
        screens->Add("item store", store);
        screens->Add("level complete", ending);
        screens->Add("popup", popup);
        screens->Add("quit screen", Screen("QuitPanel", nullptr),
                     [this] { pressed.push_back("quit"); });
        for (fo::GameObject* panel : {store, popup, ending}) {
            panel->SetActive(false);
        }
        quitPanel = canvas->FindChild("QuitPanel");
        quitPanel->SetActive(false);
        Frames();
    }

    // A hidden panel with one control that records its presses and hides the panel.
    fo::GameObject* Screen(const char* name, const char* control) {
        fo::GameObject* panel = &fo::CreatePanel(*canvas, name)->gameObject();
        if (control) {
            fo::Button* button =
                fo::CreateButton(*panel, control, "x", fo::Anchor::Center, {0, 0}, {100, 100});
            button->onClick.AddListener([this, panel, name] {
                pressed.push_back(name);
                panel->SetActive(false);
            });
        }
        return panel;
    }

    void BackKey() {
        input->SetKey(fo::touch::Key::kEscape, true);
        Frames();
        input->SetKey(fo::touch::Key::kEscape, false);
        Frames();
    }

    fo::GameObject* canvas = nullptr;
    fo::GameObject* store = nullptr;
    fo::GameObject* popup = nullptr;
    fo::GameObject* ending = nullptr;
    fo::GameObject* quitPanel = nullptr;
    BackKeyScreens* screens = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(BackKeyScreensTest, TheTopMostOpenScreenTakesItsWayOutOneAtATime) {
    store->SetActive(true);
    popup->SetActive(true);
    BackKey();
    EXPECT_EQ(pressed, std::vector<std::string>{"Popup"}) << "the popup lies over the store";
    EXPECT_TRUE(store->activeSelf());
    BackKey();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Popup", "StorePanel"}));
    BackKey();
    EXPECT_EQ(pressed.size(), 2u) << "nothing open: the key does nothing";
}

TEST_F(BackKeyScreensTest, AScreenWithoutAWayOutKeepsTheKeyFromTheScreensBelow) {
    store->SetActive(true);
    ending->SetActive(true);
    BackKey();
    EXPECT_TRUE(pressed.empty()) << "neither its replay control nor the store below";
    EXPECT_TRUE(ending->activeSelf());
    EXPECT_TRUE(store->activeSelf());
}

TEST_F(BackKeyScreensTest, AHiddenWayOutIsNoWayOut) {
    store->SetActive(true);
    store->FindChild("CloseButton")->SetActive(false);
    BackKey();
    EXPECT_TRUE(pressed.empty());
}

TEST_F(BackKeyScreensTest, AScreensOwnActionRunsInsteadOfAControl) {
    quitPanel->SetActive(true);
    BackKey();
    EXPECT_EQ(pressed, std::vector<std::string>{"quit"});
}

}  // namespace
