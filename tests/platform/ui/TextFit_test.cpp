// Which labels the text-fit check names: the window's font is replaced by a measure that
// letters each character 10 px wide and 20 px tall on one line, from the box's left edge and
// vertically centred, so the cases read as arithmetic.

#include "platform/ui/TextFit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace fo::test {
namespace {

std::optional<Rect2D> TenPixelsAChar(const Text& text, const Rect2D& box, float /*ppu*/) {
    const glm::vec2 size(10.0f * static_cast<float>(text.text().size()), 20.0f);
    return Rect2D{{box.min.x, box.center().y - size.y * 0.5f}, size};
}

class TextFitTest : public UiTest {
protected:
    TextFitTest() { canvas = &CreateCanvas(engine, "Canvas")->gameObject(); }
    Text* Label(const std::string& name, const std::string& text, glm::vec2 size) {
        return CreateText(*canvas, name, text, Anchor::Center, {0, 0}, size);
    }
    std::vector<std::string> Named() {
        std::vector<std::string> names;
        for (const UiObstruction& o : FindOverflowingLabels(*ui, TenPixelsAChar)) {
            names.push_back(o.path);
        }
        return names;
    }
    GameObject* canvas = nullptr;
};

TEST_F(TextFitTest, NamesOnlyTheShownLabelsWhoseLetteringLeavesTheBox) {
    Label("Fits", "abcd", {60, 40});         // 40 px in 60
    Label("TooWide", "abcdefgh", {60, 40});  // 80 px in 60
    Label("TooLow", "ab", {60, 10});         // 20 px tall in 10
    Label("Hidden", "abcdefgh", {60, 40})->gameObject().SetActive(false);
    Label("Empty", "", {10, 10});
    Text* clear = Label("Clear", "abcdefgh", {60, 40});
    clear->color.a = 0.0f;
    EXPECT_EQ(Named(), (std::vector<std::string>{"Canvas/TooWide", "Canvas/TooLow"}));
}

TEST_F(TextFitTest, AFailureSaysTheTextAndBothSizes) {
    Label("TooWide", "abcdefgh", {60, 40});
    const std::vector<UiObstruction> found = FindOverflowingLabels(*ui, TenPixelsAChar);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].what, "\"abcdefgh\" is 80x20 px in a 60x40 box");
}

TEST_F(TextFitTest, WithoutAMeasureNothingIsNamed) {
    Label("TooWide", "abcdefgh", {60, 40});
    EXPECT_TRUE(FindOverflowingLabels(*ui, {}).empty());
}

}  // namespace
}  // namespace fo::test
