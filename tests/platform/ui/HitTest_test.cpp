/*
 * Checks which UI object receives a tap when several overlap, and what the control found then
 * does. Most cases are rows of a table: each builds a small layout in a fresh engine, and one test
 * compares the description of the hit at the screen centre with the expected text. Separate tests
 * cover transparent sprite corners, scrolled pages, canvases placed in the world and the effect of
 * a real tap. Layouts are written so that a wrong rule would name a different object, which makes
 * the order of creation matter.
 */
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

#include <functional>
#include <string>

namespace fo::test {
namespace {

// Every case taps the screen centre (960, 540) of a 1920x1080 screen, where the layouts
// below overlap, and names what Describe(hit) must read.
struct Overlap {
    const char* name;
    // Runs inside the test body on that test's own engine, so rows can reuse names such as
    // "Canvas" without clashing.
    std::function<void(Engine&)> build;
    const char* expected;
};

// Centred on its parent, so with these full-screen roots any positive size covers the tapped
// point. The name also serves as the caption.
Button* CentreButton(GameObject& parent, const char* name, glm::vec2 size = {400, 200}) {
    return CreateButton(parent, name, name, Anchor::Center, {0, 0}, size);
}

// Roots share order 0 unless told otherwise, which leaves creation order to decide between them.
GameObject& Root(Engine& e, const char* name, int order = 0) {
    return CreateCanvas(e, name, order)->gameObject();
}

const Overlap kOverlaps[] = {
    {"NothingThere", [](Engine& e) { Root(e, "Empty"); }, "nothing"},
    {"HigherSortingOrderWinsOverCreationOrder",
     [](Engine& e) {
         // The canvas with the higher order is created first; if creation order decided, Back/B
         // would win.
         CentreButton(Root(e, "Front", 5), "A");
         CentreButton(Root(e, "Back", 1), "B");
     },
     "Front/A (Button)"},
    {"EqualOrderLaterCanvasOnTop",
     [](Engine& e) {
         CentreButton(Root(e, "First"), "A");
         CentreButton(Root(e, "Second"), "B");
     },
     "Second/B (Button)"},
    {"LaterSiblingOnTop",
     [](Engine& e) {
         GameObject& c = Root(e, "Canvas");
         CentreButton(c, "Earlier");
         CentreButton(c, "Later");
     },
     "Canvas/Later (Button)"},
    {"ChildDrawnOverItsParent",
     [](Engine& e) {
         // Both rects contain the centre: 800x600 outside and 400x200 inside. The child is found
         // although its parent could take the tap too.
         Button* outer = CentreButton(Root(e, "Canvas"), "Outer", {800, 600});
         CentreButton(outer->gameObject(), "Inner");
     },
     "Canvas/Outer/Inner (Button)"},
    {"LabelOnAButtonPressesTheButton",
     [](Engine& e) {
         // The label child takes the tap; the button above it handles it.
         CentreButton(Root(e, "Canvas"), "Play");
     },
     "Canvas/Play (Button)"},
    {"InactivePanelNeverHits",
     [](Engine& e) {
         GameObject& c = Root(e, "Canvas");
         CentreButton(c, "Below");
         Panel* hidden = CreatePanel(c, "Hidden");
         CentreButton(hidden->gameObject(), "Inside");
         // Hidden was created after Below and would cover it, so only its inactive state lets the
         // tap reach Below.
         hidden->gameObject().SetActive(false);
     },
     "Canvas/Below (Button)"},
    {"ShownPanelBlocksWhatIsBehind",
     [](Engine& e) {
         GameObject& c = Root(e, "Canvas");
         CentreButton(c, "Behind");
         // The panel has no control of its own but still takes the hit, so the search ends there
         // and doesn't fall through to Behind.
         CreatePanel(c, "Popup");
     },
     "Canvas/Popup (no control)"},
    {"RaycastTargetOffIsTransparent",
     [](Engine& e) {
         GameObject& c = Root(e, "Canvas");
         CentreButton(c, "Below");
         Panel* overlay = CreatePanel(c, "Glow");
         // The panel remains active and on top; this flag alone takes it out of the hit test.
         overlay->raycastTarget = false;
     },
     "Canvas/Below (Button)"},
    {"NotInteractableBlocksButIsNotPressable",
     [](Engine& e) {
         GameObject& c = Root(e, "Canvas");
         CentreButton(c, "Below");
         // A locked button still counts as the topmost hit. The description gives the reason, and
         // Below stays out of reach.
         CentreButton(c, "Locked")->SetInteractable(false);
     },
     "blocked by Canvas/Locked (Button, not interactable)"},
    {"DisabledCanvasIsSkipped",
     [](Engine& e) {
         CentreButton(Root(e, "Low"), "A");
         GameObject& top = Root(e, "High", 9);
         CentreButton(top, "B");
         // Disables only the component; the object and its button stay active. Order 9 would
         // otherwise put B above A.
         top.GetComponent<Canvas>()->SetEnabled(false);
     },
     "Low/A (Button)"},
    {"OverlayAboveCameraCanvasWhateverTheOrder",
     [](Engine& e) {
         GameObject* cam = e.CreateObject("VfxCamera");
         Camera* camera = cam->AddComponent<Camera>();
         // Order 100 against the overlay's 0 shows that the render mode is compared before the
         // sorting order.
         GameObject& through = Root(e, "ThroughCamera", 100);
         through.GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
         through.GetComponent<Canvas>()->worldCamera = camera;
         CentreButton(through, "A");
         CentreButton(Root(e, "Overlay", 0), "B");
     },
     "Overlay/B (Button)"},
    {"CameraCanvasWithItsCameraOffIsSkipped",
     [](Engine& e) {
         CentreButton(Root(e, "Overlay"), "A");
         GameObject* cam = e.CreateObject("VfxCamera");
         Camera* camera = cam->AddComponent<Camera>();
         GameObject& through = Root(e, "ThroughCamera", 100);
         through.GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
         through.GetComponent<Canvas>()->worldCamera = camera;
         CentreButton(through, "B");
         // Camera canvases sit below overlays, so hide the overlay to see the camera one.
         e.Find("Overlay")->SetActive(false);
         // With its camera's object inactive the canvas can't be hit, whatever its order. The
         // result is "nothing", since the overlay is hidden as well.
         cam->SetActive(false);
     },
     "nothing"},
    {"NestedCanvasIsPartOfItsRoot",
     [](Engine& e) {
         GameObject& c = Root(e, "Canvas");
         GameObject* nested = CreateUiObject(c, "Nested");
         // Its own order would put it on top if it were a root canvas.
         nested->AddComponent<Canvas>()->sortingOrder = 50;
         CentreButton(*nested, "Inner");
         // Both roots have order 0, so the later one wins. If the nested canvas's 50 counted, the
         // result would be Inner.
         CentreButton(Root(e, "Other", 0), "Under");
     },
     "Other/Under (Button)"},
};

class HitTestTable : public UiTest, public ::testing::WithParamInterface<Overlap> {};

// Uses HitTest rather than Tap, so finding the control doesn't press it.
TEST_P(HitTestTable, TopmostControlUnderTheCentre) {
    GetParam().build(engine);
    EXPECT_EQ(Describe(ui->HitTest(960, 540)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ui, HitTestTable, ::testing::ValuesIn(kOverlaps),
                         [](const auto& info) { return std::string(info.param.name); });

class AlphaThresholdTest : public UiTest {
protected:
    // A round button (transparent corners) on top of a square one of the same size.
    GameObject& canvas = Root(engine, "Canvas");
    // Square must be created before Round: siblings of equal size stack in creation order, and the
    // tests need Round on top.
    Button* square = CentreButton(canvas, "Square", {400, 400});
    Button* round = CentreButton(canvas, "Round", {400, 400});

    void SetUp() override {
        square->GetComponent<Image>()->SetSprite("White");
        round->GetComponent<Image>()->SetSprite("Circle");
        // The label would otherwise take taps itself and hide the result of the alpha test on the
        // picture.
        round->gameObject().FindChild("Text")->GetComponent<Text>()->raycastTarget = false;
    }
};

TEST_F(AlphaThresholdTest, TransparentCornerPassesTheTapThrough) {
    // The tested corner is 190 px from the centre on both axes, about 269 px diagonally, so it
    // lies outside a circle of radius 200 but inside the square.
    round->GetComponent<Image>()->alphaHitTestMinimumThreshold = 0.5f;
    // 10 px in from the bottom-left corner of the 400x400 rect at the centre.
    EXPECT_EQ(Describe(ui->HitTest(770, 350)), "Canvas/Square (Button)");
    EXPECT_EQ(Describe(ui->HitTest(960, 540)), "Canvas/Round (Button)");
}

TEST_F(AlphaThresholdTest, WithoutAThresholdTheWholeRectTakesTaps) {
    // The same corner as above, now with the threshold left at its default: the sprite's alpha
    // isn't considered.
    EXPECT_EQ(Describe(ui->HitTest(770, 350)), "Canvas/Round (Button)");
}

TEST_F(AlphaThresholdTest, FadedColourStillTakesTaps) {
    // Only the picture's own alpha counts, not the tint.
    round->GetComponent<Image>()->alphaHitTestMinimumThreshold = 0.5f;
    // If the tint were multiplied in, the alpha would be 0, below the threshold of 0.5, and the
    // tap would fall through to Square.
    round->GetComponent<Image>()->SetAlpha(0.0f);
    EXPECT_EQ(Describe(ui->HitTest(960, 540)), "Canvas/Round (Button)");
}

TEST_F(UiTest, PagesOutOfViewTakeNoTaps) {
    GameObject& canvas = Root(engine, "Canvas");
    // Spans x 60 to 1860, so it lies under both tested points and catches whatever the view lets
    // through.
    CentreButton(canvas, "Under", {1800, 1000});
    PagedScrollView* view =
        CreatePagedScrollView(canvas, "Levels", 2, Anchor::Center, {0, 0}, {600, 400});
    GameObject* content = view->content();
    // A button on page 1, which lies right of the view while page 0 shows.
    CentreButton(*content->Child(1), "Level6", {200, 200});
    // Pages are as wide as the view, 600. The view ends at x = 1260, so page 1's centre at 1560 is
    // inside the page but clipped away.
    const float page1Centre = 960 + 600;

    EXPECT_EQ(Describe(ui->HitTest(page1Centre, 540)), "Canvas/Under (Button)");
    EXPECT_EQ(Describe(ui->HitTest(960, 540)), "Canvas/Levels (no control)");

    // No frame is advanced before the next check, so the new page must be hit-testable as soon as
    // the call returns.
    view->NextPage();
    EXPECT_EQ(Describe(ui->HitTest(960, 540)), "Canvas/Levels/Content/Page 1/Level6 (Button)");
}

TEST_F(UiTest, WorldCanvasIsTappedThroughTheMainCamera) {
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 1, -10});

    // A 4 x 2 unit sign facing the camera, 10 units ahead, at 100 canvas units per unit.
    GameObject& sign = Root(engine, "Sign");
    Canvas* canvas = sign.GetComponent<Canvas>();
    // A world canvas isn't fitted to the screen, so its size, position and scale are set by hand
    // below.
    canvas->renderMode = RenderMode::WorldSpace;
    UiRect::Of(sign).sizeDelta = {400, 200};
    sign.transform().SetPosition({0, 1, 0});
    sign.transform().SetLocalScale(glm::vec3(0.01f));
    CentreButton(sign, "Open", {100, 100});

    EXPECT_EQ(Describe(ui->HitTest(960, 540)), "Sign/Open (Button)");
    // Ten units ahead the camera sees a height of about 11.5 units, while the sign is only 2 high,
    // so the screen corner misses it.
    EXPECT_EQ(Describe(ui->HitTest(5, 5)), "nothing");

    // The projected rect of the button is centred on the screen.
    const Rect2D rect = ScreenRect("Sign/Open");
    EXPECT_NEAR(rect.center().x, 960, 0.5);
    EXPECT_NEAR(rect.center().y, 540, 0.5);
}

TEST_F(UiTest, TapActsOnTheControlFound) {
    GameObject& canvas = Root(engine, "Canvas");
    Button* button = CreateButton(canvas, "Play", "PLAY", Anchor::Left, {100, 0}, {200, 100});
    Toggle* toggle = CreateToggle(canvas, "Auto", "AUTO", Anchor::Right, {-100, 0}, {300, 80});
    auto clicks = CountClicks(*button);

    const glm::vec2 play = CentreOf("Canvas/Play");
    UiHit hit = ui->Tap(play.x, play.y);
    EXPECT_TRUE(hit.acted);
    EXPECT_EQ(*clicks, 1);

    // Taps the toggle's child picture; the hit must still name the toggle above it as the control.
    const glm::vec2 box = CentreOf("Canvas/Auto/Background");
    hit = ui->Tap(box.x, box.y);
    EXPECT_TRUE(hit.acted);
    EXPECT_EQ(hit.control, toggle);
    EXPECT_TRUE(toggle->isOn());

    // The button and toggle sit at the left and right edges, so the centre holds only the bare
    // canvas, which is no hit.
    hit = ui->Tap(960, 540);
    EXPECT_FALSE(hit.HitUi());
    EXPECT_FALSE(hit.acted);
}

}  // namespace
}  // namespace fo::test
