/*
 * Presses one button from code and through simulated taps, and checks which listeners run and when
 * a press is refused. The fixture builds a canvas, a panel and a button for each test, and
 * listeners append to a shared vector so that the whole sequence of calls can be compared at once.
 * The refusal cases run a single parameterised test over a table, where each row switches the
 * button off in its own way.
 */
#include "platform/ui/Button.h"

#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

#include <string>
#include <vector>

namespace fo::test {
namespace {

class ButtonTest : public UiTest {
protected:
    // Members initialise in declaration order, and each object here is the parent of the next, so
    // the canvas, panel and button must stay in this order.
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    Panel* panel = CreatePanel(canvas->gameObject(), "Menu");
    Button* button =
        CreateButton(panel->gameObject(), "Play", "PLAY", Anchor::Center, {0, 0}, {300, 100});
    std::vector<std::string> ran;
};

TEST_F(ButtonTest, PressRunsEveryActionInTheOrderAdded) {
    button->onClick.AddListener([this] { ran.push_back("first"); });
    button->onClick.AddListener([this] { ran.push_back("second"); });

    EXPECT_TRUE(button->Press());
    EXPECT_TRUE(button->Press());

    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST_F(ButtonTest, RemoveAllListenersReplacesEarlierActions) {
    // The reward button is rewired at every level end: old actions must not run again.
    button->onClick.AddListener([this] { ran.push_back("old"); });
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { ran.push_back("new"); });

    EXPECT_TRUE(button->Press());

    EXPECT_EQ(ran, (std::vector<std::string>{"new"}));
}

TEST_F(ButtonTest, PressWithNoActionsStillCountsAsPressed) {
    EXPECT_TRUE(button->Press());
}

// block is a plain function pointer, so the lambdas in the table can't capture; they reach the
// panel through the button's parent instead.
struct Blocked {
    const char* name;
    void (*block)(Button&);
    const char* reason;
};

class ButtonBlockedTest : public ButtonTest, public ::testing::WithParamInterface<Blocked> {};

TEST_P(ButtonBlockedTest, RefusesAndRunsNothingUntilUnblocked) {
    // The counter is attached before the button is blocked, so a count of zero means a refusal and
    // not a missing listener.
    auto clicks = CountClicks(*button);
    GetParam().block(*button);

    EXPECT_FALSE(button->Press());
    EXPECT_EQ(*clicks, 0);
    EXPECT_EQ(button->RefusalReason(), GetParam().reason);
    EXPECT_FALSE(button->IsInteractable());

    // Taps reach the same refusal.
    const glm::vec2 centre{960, 540};
    const UiHit hit = ui->Tap(centre.x, centre.y);
    EXPECT_FALSE(hit.acted);
    EXPECT_EQ(*clicks, 0);
}

const Blocked kBlocked[] = {
    {"NotInteractable", [](Button& b) { b.SetInteractable(false); }, "not interactable"},
    {"OwnObjectInactive", [](Button& b) { b.gameObject().SetActive(false); }, "inactive"},
    {"PanelInactive", [](Button& b) { b.gameObject().parent()->SetActive(false); }, "inactive"},
    {"ComponentDisabled", [](Button& b) { b.SetEnabled(false); }, "disabled"},
};

// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ui, ButtonBlockedTest, ::testing::ValuesIn(kBlocked),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PressWorksAgainOnceInteractable) {
    auto clicks = CountClicks(*button);
    button->SetInteractable(false);
    EXPECT_FALSE(button->Press());
    button->SetInteractable(true);
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(*clicks, 1);
}

TEST_F(ButtonTest, AnActionMayDestroyItsOwnButton) {
    // Closing a panel from its own button: the object goes at the end of the frame.
    button->onClick.AddListener([this] { engine.Destroy(&button->gameObject()); });
    // Added after the destroying listener, so its run shows that the remaining listeners are still
    // called once Destroy has been requested.
    button->onClick.AddListener([this] { ran.push_back("after destroy"); });

    EXPECT_TRUE(button->Press());
    Frames(1);

    EXPECT_EQ(ran, (std::vector<std::string>{"after destroy"}));
    EXPECT_EQ(engine.Find("Canvas/Menu/Play"), nullptr);
}

}  // namespace
}  // namespace fo::test
