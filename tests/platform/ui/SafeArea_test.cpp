// Screens laid out in the safe area the screen's reservations leave: the cut that keeps the
// most room, the canvas fitted into it at any aspect, backdrops over the whole screen, and
// the clearance check that names what lands under a reserved area or off the window.

#include "UiFixture.h"

#include "platform/ui/ScreenReservations.h"
#include "platform/ui/UiClearance.h"

#include <algorithm>
#include <vector>

namespace fo::test {
namespace {

constexpr float kBanner = 90.0f;

// Hands back whatever the test stored and ignores the screen size passed in, so a test that
// changes the screen must rebuild `areas` for it.
struct FixedReservations : ScreenReservations {
    std::vector<ReservedArea> areas;
    std::vector<ReservedArea> Reserved(glm::vec2) const override { return areas; }
};

// y grows upwards, so the top strip starts at the screen height less the strip's own.
ReservedArea TopStrip(glm::vec2 screen) {
    return {"top strip", {{0, screen.y - kBanner}, {screen.x, kBanner}}};
}
ReservedArea BottomStrip(glm::vec2 screen) {
    return {"bottom strip", {{0, 0}, {screen.x, kBanner}}};
}
// The rectangle grows with the screen height: at 720 it is about 525.5 by 438 pixels, held in the
// top-left corner.
ReservedArea TopLeftRectangle(glm::vec2 screen) {
    const glm::vec2 size = glm::vec2(300, 250) * (screen.y / 411.0f);
    return {"rectangle", {{0, screen.y - size.y}, size}};
}

// A screen, what is reserved on it, and the safe rectangle that must remain.
struct SafeCase {
    const char* name;
    glm::vec2 screen;
    std::vector<ReservedArea> areas;
    Rect2D safe;
};

// For the corner rectangle with a bottom strip, cutting from the left leaves about 754 x 630
// pixels, while cutting from the top leaves 1280 x 192. The first keeps nearly twice the room, so
// the left edge moves and the top stays.
TEST(SafeAreaOf, CutsEachReservedAreaByTheEdgeThatKeepsTheMostRoom) {
    const glm::vec2 wide{1280, 720};
    const glm::vec2 rect = glm::vec2(300, 250) * (720.0f / 411.0f);
    const std::vector<SafeCase> cases = {
        {"nothing held", wide, {}, {{0, 0}, wide}},
        {"bottom strip", wide, {BottomStrip(wide)}, {{0, kBanner}, {1280, 720 - kBanner}}},
        {"both strips",
         wide,
         {TopStrip(wide), BottomStrip(wide)},
         {{0, kBanner}, {1280, 720 - 2 * kBanner}}},
        {"corner rectangle and a bottom strip",
         wide,
         {BottomStrip(wide), TopLeftRectangle(wide)},
         {{rect.x, kBanner}, {1280 - rect.x, 720 - kBanner}}},
        {"an area off the screen", wide, {{"away", {{2000, 0}, {100, 100}}}}, {{0, 0}, wide}},
    };
    for (const SafeCase& c : cases) {
        const Rect2D safe = SafeAreaOf(c.screen, c.areas);
        EXPECT_NEAR(safe.min.x, c.safe.min.x, 0.01f) << c.name;
        EXPECT_NEAR(safe.min.y, c.safe.min.y, 0.01f) << c.name;
        EXPECT_NEAR(safe.size.x, c.safe.size.x, 0.01f) << c.name;
        EXPECT_NEAR(safe.size.y, c.safe.size.y, 0.01f) << c.name;
        // Whatever the expected numbers say, the result may not overlap a reserved area: the
        // intersection has to be empty along at least one axis.
        for (const ReservedArea& area : c.areas) {
            const Rect2D both = safe.Intersect(area.rect);
            EXPECT_TRUE(both.size.x <= 0 || both.size.y <= 0) << c.name << ": " << area.name;
        }
    }
}

// Lays out the UI with reservations that the test controls. The engine holds a plain pointer to
// the member, and members die before the base class shuts the engine down, so the destructor
// withdraws it first.
class SafeLayoutTest : public UiTest {
protected:
    SafeLayoutTest() { engine.services().Provide<ScreenReservations>(&reservations); }
    ~SafeLayoutTest() override { engine.services().Provide<ScreenReservations>(nullptr); }

    // A screen with a control at each corner and edge of the 1920x1080 reference, a title
    // across the top and a backdrop: what a real panel holds.
    void BuildScreen() {
        GameObject& canvas = CreateCanvas(engine, "Canvas")->gameObject();
        GameObject& panel = CreatePanel(canvas, "Panel")->gameObject();
        CreateBackdrop(panel);
        const glm::vec2 size{280, 120};
        for (Anchor anchor :
             {Anchor::TopLeft, Anchor::Top, Anchor::TopRight, Anchor::Left, Anchor::Center,
              Anchor::Right, Anchor::BottomLeft, Anchor::Bottom, Anchor::BottomRight}) {
            // Points from the anchor towards the centre, 20 units per axis: the top-left button
            // gets (20, -20), the left one (20, 0) and the centre one no offset.
            const glm::vec2 in = (glm::vec2(0.5f) - AnchorPoint(anchor)) * 40.0f;
            // The name carries the anchor's enum value, by which other tests look the button up.
            CreateButton(panel, "Button " + std::to_string(static_cast<int>(anchor)), "Go", anchor,
                         in, size);
        }
        CreateText(panel, "Title", "Field Ops", Anchor::Top, {0, -10}, {1800, 100});
    }

    FixedReservations reservations;
};

TEST_F(SafeLayoutTest, EveryControlStaysClearOfTheBannersAndInsideTheWindowAtEveryAspect) {
    BuildScreen();
    const glm::vec2 screens[] = {{1280, 720}, {800, 600}, {2340, 1080}, {1920, 1080}};
    for (glm::vec2 screen : screens) {
        // Each pass holds one area more: the bottom strip, then both strips, then the corner
        // rectangle as well. Four screens make twelve layouts of the same objects.
        for (int held = 0; held < 3; ++held) {
            ui->SetScreenSize(screen);
            // The areas depend on the screen size, so they are rebuilt together with it.
            reservations.areas = {BottomStrip(screen)};
            if (held >= 1) {
                reservations.areas.push_back(TopStrip(screen));
            }
            if (held >= 2) {
                reservations.areas.push_back(TopLeftRectangle(screen));
            }
            const auto found = FindObstructions(*ui);
            std::string names;
            for (const UiObstruction& o : found) {
                // The names are gathered so that a failure tells which control is hit and by what.
                names += o.path + " " + o.what + "; ";
            }
            EXPECT_TRUE(found.empty())
                << screen.x << "x" << screen.y << " with " << held + 1 << " areas: " << names;
            // The backdrop still covers the whole screen, banners' strips included.
            const Rect2D backdrop = ScreenRect("Canvas/Panel/Backdrop");
            EXPECT_NEAR(backdrop.min.x, 0, 0.5f);
            EXPECT_NEAR(backdrop.min.y, 0, 0.5f);
            EXPECT_NEAR(backdrop.size.x, screen.x, 0.5f);
            EXPECT_NEAR(backdrop.size.y, screen.y, 0.5f);
        }
    }
}

TEST_F(SafeLayoutTest, ALayoutMadeForTheReferenceKeepsItsShapeWhenTheSafeAreaIsWider) {
    BuildScreen();
    // The width ratio is 2340 / 1920, about 1.22, and the height ratio is 1. The smaller one sets
    // the scale, so the button keeps its size and is centred at 2340 / 2 = 1170.
    ui->SetScreenSize({2340, 1080});
    // The reference's height fits: a 280x120 button stays 280x120 pixels, the room to the
    // sides grows.
    const Rect2D button = ScreenRect("Canvas/Panel/Button 4");
    EXPECT_NEAR(button.size.x, 280, 0.5f);
    EXPECT_NEAR(button.center().x, 1170, 0.5f);
    reservations.areas = {BottomStrip({2340, 1080})};
    // Button 7 is anchored to the bottom, so it has to rise above the strip once that is reserved.
    const Rect2D lower = ScreenRect("Canvas/Panel/Button 7");
    EXPECT_GE(lower.min.y, kBanner - 0.5f);
}

TEST_F(SafeLayoutTest, TheCheckNamesEveryControlAndLabelUnderABannerOrOffTheWindow) {
    GameObject& canvas = CreateCanvas(engine, "Canvas")->gameObject();
    canvas.GetComponent<Canvas>()->fitSafeArea = false;  // laid out over the whole screen
    // Spans y 10 to 110 and so overlaps the strip, which reaches up to 90.
    CreateButton(canvas, "Run", "Run", Anchor::Bottom, {0, 10}, {300, 100});
    CreateText(canvas, "Coins", "1200", Anchor::Top, {0, 0}, {300, 60});
    CreateText(canvas, "Blank", "", Anchor::Top, {0, 0}, {300, 60});  // shows nothing
    // Pushed 200 past the right edge, the button spans x 1820 to 2120; being partly off the window
    // is enough to be reported.
    CreateButton(canvas, "Away", "Away", Anchor::Right, {200, 0}, {300, 100});
    CreateButton(canvas, "Middle", "Middle", Anchor::Center, {0, 0}, {300, 100});
    reservations.areas = {BottomStrip({1920, 1080}), TopStrip({1920, 1080})};
    std::vector<std::string> lines;
    for (const UiObstruction& o : FindObstructions(*ui)) {
        lines.push_back(o.path + " " + o.what);
    }
    const std::vector<std::string> expected = {
        "Canvas/Run under bottom strip",       "Canvas/Run/Text under bottom strip",
        "Canvas/Coins under top strip",        "Canvas/Away outside the window",
        "Canvas/Away/Text outside the window",
    };
    // The order counts too: objects come in the order they were created, each button followed by
    // its label. "Blank" and "Middle" must not appear.
    EXPECT_EQ(lines, expected);
    // Fitting the canvas moves "Run" and "Coins" clear of the strips. "Away" is placed beyond its
    // own anchor, so it is hidden instead, which also shows that inactive controls are not
    // reported.
    canvas.GetComponent<Canvas>()->fitSafeArea = true;
    canvas.FindChild("Away")->SetActive(false);
    EXPECT_TRUE(FindObstructions(*ui).empty());
}

}  // namespace
}  // namespace fo::test
