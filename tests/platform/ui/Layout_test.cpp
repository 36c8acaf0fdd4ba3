/*
 * Checks how anchored rectangles become screen rectangles: first UiRect::Place against a bare
 * parent, then whole canvases at several screen sizes, scale modes and nestings. Rectangles are
 * given as minimum corner and size, with y growing upwards from the bottom-left. The UI tests
 * build objects under a canvas, set the screen size or scale, and read the results back through
 * ScreenRect, HitTest or Layout. Expected values are worked out by hand in pixels, so a change to
 * the reference size of 1920x1080 would invalidate them.
 */
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

#include <cmath>
#include <string>

namespace fo::test {
namespace {

// Compares corner and size within a hundredth of a unit; `what` labels the failing rectangle,
// since one test checks several.
void ExpectRect(const Rect2D& actual, Rect2D expected, const std::string& what) {
    const float eps = 0.01f;
    EXPECT_NEAR(actual.min.x, expected.min.x, eps) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, eps) << what;
    EXPECT_NEAR(actual.size.x, expected.size.x, eps) << what;
    EXPECT_NEAR(actual.size.y, expected.size.y, eps) << what;
}

TEST(UiRectPlace, AnchorsPivotAndOffsets) {
    DeterministicClock clock;
    Engine engine{clock};
    UiRect& r = *engine.CreateObject("Box")->AddComponent<UiRect>();
    const Rect2D parent{{100, 50}, {400, 200}};

    // The parent's top-right corner is (500, 250). The offset puts the box's own top-right at
    // (490, 230), and taking off its size gives a minimum corner of (430, 200).
    r.SetAnchored(Anchor::TopRight, {-10, -20}, {60, 30});
    ExpectRect(r.Place(parent), {{430, 200}, {60, 30}}, "top-right, inset");

    // The margin is taken from both sides: 400 - 2 * 5 = 390 wide, 200 - 2 * 5 = 190 high.
    r.SetStretch(5);
    ExpectRect(r.Place(parent), {{105, 55}, {390, 190}}, "stretched with margin");

    // Stretch across the lower half with a pivot at the left edge, nudged right.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0.5f};
    r.pivot = {0, 0.5f};
    r.anchoredPosition = {10, 0};
    // With anchors apart, sizeDelta is added to the span between them: 400 - 40 = 360. The pivot
    // on the left edge makes all 40 come off the right, and the nudge moves the left edge from 100
    // to 110.
    r.sizeDelta = {-40, 0};
    ExpectRect(r.Place(parent), {{110, 50}, {360, 100}}, "half stretch, left pivot");

    // 400 - 1000 would be -600; the width stops at 0.
    r.sizeDelta = {-1000, 0};
    EXPECT_EQ(r.Place(parent).size.x, 0) << "sizes never go negative";
}

// A screen size and match setting, with the scale factor and pixel rectangles they must produce.
struct ScreenCase {
    const char* name;
    glm::vec2 screen;
    float match;
    float scale;
    Rect2D topRight;  // 200x100 button 20 in from the top-right corner
    Rect2D bottom;    // 600x120 bar centred at the bottom, 40 up
    Rect2D inset;     // panel stretched with a 50-unit margin
};

// Offsets and sizes both scale. At 1280 wide the factor is 1280 / 1920 = 2/3, so the button's left
// edge is 220 units (20 inset plus 200 width) times 2/3 in from the right. With match 0 the width
// decides the factor, with match 1 the height.
const ScreenCase kScreens[] = {
    {"Reference",
     {1920, 1080},
     0,
     1.0f,
     {{1700, 960}, {200, 100}},
     {{660, 40}, {600, 120}},
     {{50, 50}, {1820, 980}}},
    {"SmallerSameAspect",
     {1280, 720},
     0,
     2.0f / 3.0f,
     {{1280 - 220 * 2 / 3.0f, 720 - 120 * 2 / 3.0f}, {200 * 2 / 3.0f, 100 * 2 / 3.0f}},
     {{640 - 200, 40 * 2 / 3.0f}, {400, 80}},
     {{50 * 2 / 3.0f, 50 * 2 / 3.0f}, {1280 - 100 * 2 / 3.0f, 720 - 100 * 2 / 3.0f}}},
    // A wide phone scaled by the width: 2400 / 1920 = 1.25.
    {"WideByWidth",
     {2400, 1080},
     0,
     1.25f,
     {{2400 - 275, 1080 - 150}, {250, 125}},
     {{1200 - 375, 50}, {750, 150}},
     {{62.5f, 62.5f}, {2400 - 125, 1080 - 125}}},
    // The same phone scaled by the height: 1080 / 1080 = 1.
    {"WideByHeight",
     {2400, 1080},
     1,
     1.0f,
     {{2180, 960}, {200, 100}},
     {{900, 40}, {600, 120}},
     {{50, 50}, {2300, 980}}},
};

class ScreenSizeTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        Canvas* canvas = CreateCanvas(engine, "Canvas");
        canvas->fitSafeArea = false;  // the plain width-or-height scaling
        canvas->matchWidthOrHeight = GetParam().match;
        GameObject& root = canvas->gameObject();
        CreateButton(root, "Close", "X", Anchor::TopRight, {-20, -20}, {200, 100});
        CreateImage(root, "Bar", "White", Anchor::Bottom, {0, 40}, {600, 120});
        CreatePanel(root, "Inset", 50);
        // The size is set after the controls are built, so they must follow a screen change, not
        // just start out right.
        ui->SetScreenSize(GetParam().screen);
    }
};

TEST_P(ScreenSizeTest, AnchoredControlsKeepTheirPlaces) {
    const ScreenCase& c = GetParam();
    EXPECT_NEAR(ui->ScaleFactor(*engine.Find("Canvas")->GetComponent<Canvas>()), c.scale, 1e-5);
    ExpectRect(ScreenRect("Canvas/Close"), c.topRight, "top-right button");
    ExpectRect(ScreenRect("Canvas/Bar"), c.bottom, "bottom bar");
    ExpectRect(ScreenRect("Canvas/Inset"), c.inset, "inset panel");
    // The button's label fills the button.
    ExpectRect(ScreenRect("Canvas/Close/Text"), c.topRight, "label");
}

INSTANTIATE_TEST_SUITE_P(Ui, ScreenSizeTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, HalfwayMatchBlendsWidthAndHeightInLogSpace) {
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    canvas->fitSafeArea = false;  // the plain width-or-height scaling
    canvas->matchWidthOrHeight = 0.5f;
    ui->SetScreenSize({2400, 1080});
    // The width ratio is 1.25 and the height ratio 1. Halfway in log space is sqrt(1.25), about
    // 1.118; a plain average would give 1.125 and fail the tolerance.
    EXPECT_NEAR(ui->ScaleFactor(*canvas), std::sqrt(1.25f), 1e-5);

    // In this mode the factor is the constant itself, whatever the screen size or match.
    canvas->scaleMode = ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2;
    EXPECT_EQ(ui->ScaleFactor(*canvas), 2);
}

TEST_F(UiTest, NestedRectsAndTransformScale) {
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    Panel* panel = CreatePanel(canvas->gameObject(), "Popup", 0);
    UiRect::Anchored(panel->gameObject(), Anchor::Center, {0, 0}, {800, 400});
    CreateButton(panel->gameObject(), "Ok", "OK", Anchor::BottomRight, {-10, 10}, {100, 50});

    // The popup spans (560, 340) to (1360, 740); the button's bottom-right corner sits 10 in from
    // that corner, at (1350, 350).
    ExpectRect(ScreenRect("Canvas/Popup/Ok"), {{1250, 350}, {100, 50}}, "inside the popup");

    // A popup growing in from its centre scales everything inside it about that centre.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(ScreenRect("Canvas/Popup"), {{760, 440}, {400, 200}}, "popup at half size");
    // Distances from the centre (960, 540) halve: x is 960 + 290 / 2 = 1105 and y is 540 - 190 / 2
    // = 445.
    ExpectRect(ScreenRect("Canvas/Popup/Ok"), {{1105, 445}, {50, 25}}, "button at half size");
    EXPECT_EQ(Describe(ui->HitTest(1130, 455)), "Canvas/Popup/Ok (Button)");
    // This point was inside the button at full size, so hit testing has to use the scaled
    // rectangle.
    EXPECT_EQ(Describe(ui->HitTest(1300, 370)), "nothing");
}

TEST_F(UiTest, ObjectsWithoutARectTakeTheirParentsRect) {
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    // The group gets no UiRect, so it passes the canvas's full rectangle on to its children.
    GameObject* group = engine.CreateObject("Group", &canvas->gameObject());
    CreateButton(*group, "Go", "GO", Anchor::BottomLeft, {10, 10}, {100, 50});
    ExpectRect(ScreenRect("Canvas/Group"), {{0, 0}, {1920, 1080}}, "pass-through group");
    ExpectRect(ScreenRect("Canvas/Group/Go"), {{10, 10}, {100, 50}}, "button inside");
}

TEST_F(UiTest, ObjectsOutsideACanvasHaveNoRect) {
    GameObject* loose = engine.CreateObject("Loose");
    UiRect::Stretch(*loose);
    EXPECT_FALSE(ui->CanvasRectOf(*loose).has_value());
}

TEST_F(UiTest, LayoutListsShownCanvasesBackToFrontWithInactiveObjectsLeftOut) {
    // The last argument orders the canvases: 0 is listed before 3.
    Canvas* back = CreateCanvas(engine, "Back", 0);
    Canvas* front = CreateCanvas(engine, "Front", 3);
    CreatePanel(back->gameObject(), "Hidden")->gameObject().SetActive(false);
    CreatePanel(back->gameObject(), "Shown");
    CreatePanel(front->gameObject(), "Top");

    const auto layouts = ui->Layout();
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0].canvas, back);
    EXPECT_EQ(layouts[1].canvas, front);
    std::vector<std::string> backObjects;
    for (const auto& e : layouts[0].elements) {
        backObjects.push_back(e.object->name());
    }
    // The canvas's own object is listed first, ahead of its children.
    EXPECT_EQ(backObjects, (std::vector<std::string>{"Back", "Shown"}));
}

TEST_F(UiTest, ScreenSizeMustBePositive) {
    // One zero side is enough to refuse the whole size, and the previous one stays in force.
    ui->SetScreenSize({0, 720});
    EXPECT_EQ(ui->screenSize(), glm::vec2(1920, 1080));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not positive"));
}

}  // namespace
}  // namespace fo::test
