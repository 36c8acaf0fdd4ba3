/*
 * Drives a three-option dropdown through code and through taps, checking its value, caption,
 * change events and the list it opens. SetValue clamps and notifies, SetValueWithoutNotify stays
 * silent, and Choose is refused while the control is not interactable. The open list and its
 * blocker are objects under the canvas, so the tests find them by path and tap them in screen
 * coordinates. The fixture's `changes` holds the events in order, which lets a test prove that a
 * step raised none.
 */
#include "platform/ui/Dropdown.h"

#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

#include <string>
#include <vector>

namespace fo::test {
namespace {

class DropdownTest : public UiTest {
protected:
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    Dropdown* quality = CreateDropdown(canvas->gameObject(), "Quality", {"Low", "Medium", "High"},
                                       Anchor::Center, {0, 0}, {400, 60});
    std::vector<int> changes;

    void SetUp() override {
        quality->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    }
    std::string Caption() const { return quality->captionText()->text(); }
};

// One SetValue request on the three options: the index asked for, the index that must be stored,
// and whether an error is logged.
struct Clamp {
    const char* name;
    int requested;
    int expected;
    bool logged;
};

class DropdownClampTest : public DropdownTest, public ::testing::WithParamInterface<Clamp> {};

TEST_P(DropdownClampTest, ValueStaysInsideTheOptions) {
    const Clamp& c = GetParam();
    quality->SetValue(c.requested);
    EXPECT_EQ(quality->value(), c.expected);
    // The caption must follow the clamped value, not the requested one: asking for 7 shows option
    // 2, "High".
    EXPECT_EQ(Caption(), quality->options()[c.expected]);
    EXPECT_EQ(log.Contains(LogLevel::Error, "outside its 3 options"), c.logged);
}

const Clamp kClamps[] = {
    {"InRange", 1, 1, false},
    {"Last", 2, 2, false},
    {"PastTheEnd", 7, 2, true},
    {"Negative", -1, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Ui, DropdownClampTest, ::testing::ValuesIn(kClamps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropdownTest, ChangeEventRunsOnlyWhenTheValueChanges) {
    quality->SetValue(2);
    quality->SetValue(2);  // a handler setting the stored value back must not loop
    quality->SetValue(9);  // clamps to 2: no change
    quality->SetValueWithoutNotify(0);
    quality->SetValue(1);
    // Starting from 0, the first call records 2; the repeat and the clamped 9 leave 2 in place;
    // the silent call moves to 0, so the last one is a real change to 1.
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
}

TEST_F(DropdownTest, ChooseIsThePlayersWayAndHonoursInteractable) {
    quality->SetInteractable(false);
    EXPECT_FALSE(quality->Choose(2));
    EXPECT_EQ(quality->value(), 0);
    quality->SetValue(1);  // the game may still set it
    EXPECT_EQ(quality->value(), 1);

    quality->SetInteractable(true);
    EXPECT_TRUE(quality->Choose(2));
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

TEST_F(DropdownTest, OptionChangesKeepTheValueValidWithoutEvents) {
    quality->SetValue(2);
    // Index 2 no longer exists among two options, so the value drops to the last one, 1.
    quality->SetOptions({"On", "Off"});
    EXPECT_EQ(quality->value(), 1);
    EXPECT_EQ(Caption(), "Off");
    quality->ClearOptions();
    EXPECT_EQ(quality->value(), 0);
    EXPECT_EQ(Caption(), "");
    // With no options left, 0 is the resting value and raises no error, while any other index
    // does, as the 1 below shows.
    quality->SetValue(0);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "outside"));
    quality->SetValue(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside its 0 options"));
    EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST_F(DropdownTest, TapOpensTheListAndTappingAnItemChoosesIt) {
    const glm::vec2 centre = CentreOf("Canvas/Quality");
    EXPECT_TRUE(ui->Tap(centre.x, centre.y).acted);
    ASSERT_TRUE(quality->IsExpanded());

    // The list opens below the control, one control-high row per option.
    const Rect2D own = ScreenRect("Canvas/Quality");
    const Rect2D high = ScreenRect("Canvas/Dropdown List/Item 2: High");
    // Row 0 starts at the control's bottom edge, so the top of row 2 lies two control heights
    // below it.
    EXPECT_NEAR(high.max().y, own.min.y - 2 * own.size.y, 0.01);
    EXPECT_NEAR(high.size.x, own.size.x, 0.01);

    // The Ref turns false once the object is destroyed, which lets the test tell hidden from gone.
    Ref<GameObject> list(quality->list());
    const UiHit hit = ui->Tap(high.center().x, high.center().y);
    EXPECT_TRUE(hit.acted);
    EXPECT_EQ(quality->value(), 2);
    EXPECT_EQ(Caption(), "High");
    EXPECT_FALSE(quality->IsExpanded());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->activeSelf()) << "hidden at once, gone at the end of the frame";

    Frames(1);
    EXPECT_FALSE(list);
    EXPECT_EQ(engine.Find("Canvas/Blocker"), nullptr);
    EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST_F(DropdownTest, TappingOutsideTheOpenListClosesItWithoutChoosing) {
    Button* behind =
        CreateButton(canvas->gameObject(), "Behind", "", Anchor::BottomLeft, {0, 0}, {100, 100});
    auto clicks = CountClicks(*behind);
    quality->Show();

    // The point lies inside "Behind", which covers (0,0) to (100,100), yet the blocker over it
    // takes the tap.
    const UiHit hit = ui->Tap(50, 50);
    EXPECT_EQ(Describe(hit), "Canvas/Blocker (Button)");
    EXPECT_EQ(*clicks, 0);
    EXPECT_FALSE(quality->IsExpanded());
    EXPECT_EQ(quality->value(), 0);
}

TEST_F(DropdownTest, ListOpensUpwardsWhenThereIsNoRoomBelow) {
    // The control now spans y 10 to 70, leaving 10 units below for three rows of 60, which need
    // 180.
    UiRect::Anchored(quality->gameObject(), Anchor::Bottom, {0, 10}, {400, 60});
    quality->Show();
    const Rect2D own = ScreenRect("Canvas/Quality");
    const Rect2D list = ScreenRect("Canvas/Dropdown List");
    EXPECT_NEAR(list.min.y, own.max().y, 0.01);
}

TEST_F(DropdownTest, HidingThePanelClosesTheList) {
    quality->Show();
    quality->gameObject().SetActive(false);
    // No frame runs in between: deactivating the object closes the list at once.
    EXPECT_FALSE(quality->IsExpanded());
}

}  // namespace
}  // namespace fo::test

namespace fo::test {
namespace {

// A list too long for either side of its caption slides to stay on the canvas, so the last
// entries ("Very High", "Ultra") can still be picked.
TEST_F(UiTest, AListWithNoRoomEitherWayStaysOnTheCanvas) {
    // The caption spans y 380 to 500 on a 1080-high canvas. Eight rows of 120 need 960, more than
    // the 380 below or the 580 above, but less than the whole height, so a slid list can fit
    // entirely.
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    Dropdown* list = CreateDropdown(
        canvas->gameObject(), "Quality",
        {"Very Low", "Low", "Medium", "High", "Very High", "Ultra", "Extra", "Max"}, Anchor::Center,
        {0, -100}, {400, 120});
    list->Show();
    GameObject* items = engine.Find("Canvas/Dropdown List");
    ASSERT_TRUE(items);
    const Rect2D rect = ScreenRect("Canvas/Dropdown List");
    EXPECT_GE(rect.min.y, -0.5f);
    EXPECT_LE(rect.max().y, 1080.5f);
    const Rect2D last = ScreenRect("Canvas/Dropdown List/Item 7: Max");
    EXPECT_GE(last.min.y, -0.5f);
}

}  // namespace
}  // namespace fo::test
