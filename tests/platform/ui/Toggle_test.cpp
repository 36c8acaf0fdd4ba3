/*
 * Checks a toggle's state, its checkmark and its events, alone and inside a group. There are three
 * ways in: SetIsOn changes the state and notifies, SetIsOnWithoutNotify changes it silently, and
 * Switch acts for the player and is refused while the toggle is not interactable. A group reacts
 * to its members' changes by switching the others off or holding the last one on. The fixture
 * records the events of all toggles in one list, so the order between toggles is tested too.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace fo::test {
namespace {

class ToggleTest : public UiTest {
protected:
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    std::vector<std::pair<std::string, bool>> events;

    // The name also serves as the label and as the tag in the event list, so it should differ
    // between the toggles of a test.
    Toggle* Make(const std::string& name, float y) {
        Toggle* t =
            CreateToggle(canvas->gameObject(), name, name, Anchor::Center, {0, y}, {300, 60});
        t->onValueChanged.AddListener([this, name](bool on) { events.emplace_back(name, on); });
        return t;
    }
};

TEST_F(ToggleTest, EventRunsOnEveryChangeAndOnlyThen) {
    Toggle* tick = Make("Tick", 0);
    tick->SetIsOn(true);
    tick->SetIsOn(true);
    // The silent change raises no event but does change the state, which is why the next
    // SetIsOn(true) counts as a change again.
    tick->SetIsOnWithoutNotify(false);
    tick->SetIsOn(true);
    tick->SetIsOn(false);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{
                          {"Tick", true}, {"Tick", true}, {"Tick", false}}));
}

TEST_F(ToggleTest, CheckmarkShowsExactlyWhileOn) {
    Toggle* tick = Make("Tick", 0);
    Graphic* mark = tick->graphic();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->enabled());
    tick->SetIsOn(true);
    EXPECT_TRUE(mark->enabled());
    // The checkmark follows the state itself and not the event, so a silent change must hide it as
    // well.
    tick->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark->enabled());
}

TEST_F(ToggleTest, SwitchHonoursInteractableButTheGameMayStillSetIt) {
    Toggle* tick = Make("Tick", 0);
    tick->SetInteractable(false);
    // The result tells whether the input was accepted; here it is refused and the state stays off.
    EXPECT_FALSE(tick->Switch(true));
    EXPECT_FALSE(tick->isOn());
    // Achievement ticks are switched on by code whatever the player may do.
    tick->SetIsOn(true);
    EXPECT_TRUE(tick->isOn());

    tick->SetInteractable(true);
    EXPECT_TRUE(tick->Switch(false));
    EXPECT_FALSE(tick->isOn());
}

TEST_F(ToggleTest, GroupSwitchesTheOthersOff) {
    ToggleGroup* group = canvas->gameObject().AddComponent<ToggleGroup>();
    Toggle* automatic = Make("Automatic", 100);
    Toggle* manual = Make("Manual", -100);
    automatic->SetGroup(group);
    manual->SetGroup(group);

    automatic->SetIsOn(true);
    manual->SetIsOn(true);

    EXPECT_FALSE(automatic->isOn());
    EXPECT_TRUE(manual->isOn());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{manual});
    // The old choice reports off before the new one reports on, so a listener does not hear of two
    // toggles being on at once.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{
                          {"Automatic", true}, {"Automatic", false}, {"Manual", true}}));
}

TEST_F(ToggleTest, GroupKeepsOneOnUnlessSwitchOffIsAllowed) {
    ToggleGroup* group = canvas->gameObject().AddComponent<ToggleGroup>();
    Toggle* only = Make("Only", 0);
    only->SetGroup(group);
    only->SetIsOn(true);

    EXPECT_TRUE(only->Switch(false));  // accepted as a tap, but the group holds it on
    EXPECT_TRUE(only->isOn());

    group->allowSwitchOff = true;
    // With switching off allowed, the same toggle that was held on a moment ago may now leave the
    // group with none on.
    only->SetIsOn(false);
    EXPECT_FALSE(only->isOn());
}

TEST_F(ToggleTest, GroupTurnsItsFirstMemberOnWhenItStartsWithNoneOn) {
    ToggleGroup* group = canvas->gameObject().AddComponent<ToggleGroup>();
    Toggle* first = Make("First", 100);
    Toggle* second = Make("Second", -100);
    first->SetGroup(group);
    second->SetGroup(group);
    // The group makes its choice once a frame has run, and picks the toggle that was both created
    // and added first.
    Frames(1);
    EXPECT_TRUE(first->isOn());
    EXPECT_FALSE(second->isOn());
}

TEST_F(ToggleTest, TapFlipsTheToggle) {
    Toggle* tick = Make("Tick", 0);
    const glm::vec2 box = CentreOf("Canvas/Tick/Background");
    // The tap lands on the box, a child of the toggle, so it must find its way up to the toggle.
    ui->Tap(box.x, box.y);
    EXPECT_TRUE(tick->isOn());
    // The checkmark is now shown and drawn over the box; it passes the tap to the toggle.
    ui->Tap(box.x, box.y);
    EXPECT_FALSE(tick->isOn());
}

}  // namespace
}  // namespace fo::test
