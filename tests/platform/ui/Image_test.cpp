/*
 * Checks how an image decides which part of its picture a fill shows, how it finds its sprite, and
 * that a fill leaves its tap area alone. The fill rules run as a table of sample points, each
 * asked once as a filled image and once as a simple one. Sprites are looked up in the atlas by
 * name or handed over directly, and the image keeps a name in both cases.
 */
#include "platform/ui/Image.h"

#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

#include <string>

namespace fo::test {
namespace {

struct Fill {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    // Position within the picture, from (0, 0) at the bottom left to (1, 1) at the top right.
    glm::vec2 uv;
    bool shown;
};

// An amount of 0.3 from the right shows u from 0.7 up, so 0.8 is inside and 0.5 outside. For
// radial fills the angle from the origin side counts: clockwise from the bottom, (0.2, 0.3) is
// about 56° round, or 0.16 of a turn, within 0.26, while (0.2, 0.8) is at 135°, or 0.375. An
// amount of 0 shows nothing, not even the starting edge.
const Fill kFills[] = {
    {"LeftInside", FillMethod::Horizontal, FillOrigin::Left, true, 0.3f, {0.2f, 0.5f}, true},
    {"LeftOutside", FillMethod::Horizontal, FillOrigin::Left, true, 0.3f, {0.4f, 0.5f}, false},
    {"RightInside", FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, {0.8f, 0.5f}, true},
    {"RightOutside", FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, {0.5f, 0.5f}, false},
    {"BottomInside", FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, {0.9f, 0.4f}, true},
    {"BottomOutside", FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, {0.1f, 0.6f}, false},
    {"TopInside", FillMethod::Vertical, FillOrigin::Top, true, 0.25f, {0.5f, 0.9f}, true},
    // Radial from the bottom, clockwise: a quarter covers the bottom-left quadrant.
    {"RadialQuarterBottomLeft",
     FillMethod::Radial360,
     FillOrigin::Bottom,
     true,
     0.26f,
     {0.2f, 0.3f},
     true},
    {"RadialQuarterNotTopLeft",
     FillMethod::Radial360,
     FillOrigin::Bottom,
     true,
     0.26f,
     {0.2f, 0.8f},
     false},
    {"RadialCounterClockwise",
     FillMethod::Radial360,
     FillOrigin::Bottom,
     false,
     0.26f,
     {0.8f, 0.3f},
     true},
    {"RadialFromTopClockwise",
     FillMethod::Radial360,
     FillOrigin::Top,
     true,
     0.26f,
     {0.8f, 0.7f},
     true},
    {"Empty", FillMethod::Horizontal, FillOrigin::Left, true, 0.0f, {0.0f, 0.0f}, false},
};

class FillTest : public UiTest, public ::testing::WithParamInterface<Fill> {};

TEST_P(FillTest, FilledPartOfThePicture) {
    const Fill& f = GetParam();
    // No canvas is needed, because the fill is decided in the picture's own coordinates.
    Image* image = engine.CreateObject("Bar")->AddComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = f.method;
    image->fillOrigin = f.origin;
    image->fillClockwise = f.clockwise;
    image->SetFillAmount(f.amount);
    EXPECT_EQ(image->IsFilledAt(f.uv), f.shown);
    // The fill settings stay in place, so this shows that the type alone decides whether they
    // apply.
    image->type = ImageType::Simple;
    EXPECT_TRUE(image->IsFilledAt(f.uv)) << "simple images ignore the fill";
}

INSTANTIATE_TEST_SUITE_P(Ui, FillTest, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, FillAmountIsClamped) {
    Image* image = engine.CreateObject("Bar")->AddComponent<Image>();
    image->SetFillAmount(1.7f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(UiTest, SpriteByNameResolvesThroughTheAtlas) {
    Image* image = engine.CreateObject("Icon")->AddComponent<Image>("Star");
    EXPECT_EQ(image->sprite(), ui->atlas().Find("Star"));
    image->SetSprite("NoSuchPicture");
    // An unknown name gives the placeholder rather than null. The requested name is kept and also
    // appears in the warning.
    EXPECT_EQ(image->sprite(), ui->atlas().placeholder());
    EXPECT_EQ(image->spriteName(), "NoSuchPicture");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchPicture"));

    // A picture from the game's own list, held directly.
    SpritePtr picture = ui->atlas().Find("Knob");
    image->SetSprite(picture);
    EXPECT_EQ(image->sprite(), picture);
    // The name now comes from the sprite itself and replaces the failed one set before.
    EXPECT_EQ(image->spriteName(), "Knob");
}

TEST_F(UiTest, FillDoesNotChangeWhereAnImageTakesTaps) {
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    Image* bar =
        CreateImage(canvas->gameObject(), "Bar", "White", Anchor::Center, {0, 0}, {1000, 100});
    bar->type = ImageType::Filled;
    bar->SetFillAmount(0.1f);
    // The bar spans x 460 to 1460, so 1400 is within its rect; the hit goes by that rect and not
    // by the tenth that is filled.
    EXPECT_EQ(Describe(ui->HitTest(1400, 540)), "Canvas/Bar (no control)");
}

}  // namespace
}  // namespace fo::test
