/*
 * Checks that a slider turns a tap into a value, moves its fill and handle to match, and raises
 * its event only when the clamped value changes. The fixture records each event value in order.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

#include <vector>

namespace fo::test {
namespace {

class SliderTest : public UiTest {
protected:
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    Slider* slider =
        CreateSlider(canvas->gameObject(), "Volume", Anchor::Center, {0, 0}, {1000, 40});
    std::vector<float> values;

    void SetUp() override {
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
};

TEST_F(SliderTest, TapSetsTheValueAtThePointAndTheFillFollows) {
    // The slider spans x 460..1460.
    EXPECT_TRUE(ui->Tap(710, 540).acted);
    // The tap lies 250 pixels into a width of 1000, hence 0.25.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    const Rect2D fill = ScreenRect("Canvas/Volume/Fill");
    EXPECT_FLOAT_EQ(fill.min.x, 460);
    EXPECT_FLOAT_EQ(fill.size.x, 250);
    EXPECT_FLOAT_EQ(ScreenRect("Canvas/Volume/Handle").center().x, 710);
}

TEST_F(SliderTest, ValueIsClampedAndEventsOnlyOnChange) {
    // 2 clamps to 1 and raises an event, the second 1 changes nothing, and -1 clamps to 0 and
    // raises another.
    slider->SetValue(2.0f);
    slider->SetValue(1.0f);
    slider->SetValue(-1.0f);
    EXPECT_EQ(values, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(SliderTest, ReversedDirectionFillsFromTheOtherEnd) {
    slider->direction = SliderDirection::RightToLeft;
    ui->Tap(710, 540);
    // Measured from the right end, the same point is (1460 - 710) / 1000 = 0.75.
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    const Rect2D fill = ScreenRect("Canvas/Volume/Fill");
    EXPECT_FLOAT_EQ(fill.min.x, 710);
    EXPECT_FLOAT_EQ(fill.max().x, 1460);
}

TEST_F(SliderTest, SlideToHonoursInteractable) {
    slider->SetInteractable(false);
    EXPECT_FALSE(slider->SlideTo(0.5f));
    EXPECT_EQ(slider->value(), 0.0f);
}

}  // namespace
}  // namespace fo::test
