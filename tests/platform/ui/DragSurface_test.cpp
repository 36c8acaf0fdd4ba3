// Drags on UI objects: a pointer that goes down on a drag surface reports begin, each move
// with its delta, and end, wherever it moves meanwhile; pointers are independent, and a
// surface switched off mid-drag still ends it.

#include "platform/ui/DragSurface.h"

#include "platform/ui/UiFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace fo::test {
namespace {

class DragTest : public UiTest {
protected:
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    // An image (something a pointer can land on) from (100, 100) to (500, 400).
    Image* area = CreateImage(canvas->gameObject(), "Area", "UISprite", Anchor::BottomLeft,
                              {100, 100}, {400, 300});
    DragSurface* surface = area->gameObject().AddComponent<DragSurface>();
    std::vector<std::string> seen;

    DragTest() {
        auto record = [this](const char* kind) {
            return [this, kind](const PointerDrag& d) {
                seen.push_back(fmt::format("{} {} ({},{}) d({},{})", kind, d.pointer, d.position.x,
                                           d.position.y, d.delta.x, d.delta.y));
            };
        };
        surface->onBeginDrag.AddListener(record("begin"));
        surface->onDrag.AddListener(record("move"));
        surface->onEndDrag.AddListener(record("end"));
    }
    // The engine ends open drags as it goes; `seen` must still be there then.
    ~DragTest() override { engine.Shutdown(); }
};

TEST_F(DragTest, BeginMoveEndWithTheDeltaSinceTheLastMove) {
    ASSERT_TRUE(ui->BeginDrag(7, {200, 200}));
    ui->MoveDrag(7, {230, 190});
    ui->MoveDrag(7, {230, 190});  // no movement, no event
    ui->MoveDrag(7, {900, 900});  // outside the surface: still its drag
    ui->EndDrag(7);
    ui->MoveDrag(7, {0, 0});  // after the end: nothing
    EXPECT_THAT(seen,
                ::testing::ElementsAre("begin 7 (200,200) d(0,0)", "move 7 (230,190) d(30,-10)",
                                       "move 7 (900,900) d(670,710)", "end 7 (900,900) d(0,0)"));
    EXPECT_FALSE(surface->IsDragging());
}

TEST_F(DragTest, PointersDragIndependently) {
    ASSERT_TRUE(ui->BeginDrag(1, {150, 150}));
    ASSERT_TRUE(ui->BeginDrag(2, {400, 300}));
    ui->MoveDrag(2, {390, 300});
    ui->MoveDrag(1, {160, 150});
    ui->EndDrag(1);
    EXPECT_TRUE(surface->IsDragging(2));
    EXPECT_FALSE(surface->IsDragging(1));
    EXPECT_THAT(seen, ::testing::ElementsAre("begin 1 (150,150) d(0,0)", "begin 2 (400,300) d(0,0)",
                                             "move 2 (390,300) d(-10,0)",
                                             "move 1 (160,150) d(10,0)", "end 1 (160,150) d(0,0)"));
}

TEST_F(DragTest, NothingToDragOutsideOrWhileSwitchedOff) {
    EXPECT_FALSE(ui->BeginDrag(1, {700, 700}));
    surface->SetEnabled(false);
    EXPECT_FALSE(ui->BeginDrag(1, {200, 200}));
    EXPECT_TRUE(seen.empty());
}

TEST_F(DragTest, SwitchingTheSurfaceOffEndsItsDrags) {
    ASSERT_TRUE(ui->BeginDrag(1, {200, 200}));
    area->gameObject().SetActive(false);
    ui->MoveDrag(1, {250, 200});
    EXPECT_THAT(seen, ::testing::ElementsAre("begin 1 (200,200) d(0,0)", "end 1 (200,200) d(0,0)"));
}

TEST_F(DragTest, ADestroyedSurfaceIsForgotten) {
    ASSERT_TRUE(ui->BeginDrag(1, {200, 200}));
    engine.Destroy(&area->gameObject());
    Frames(1);
    ui->MoveDrag(1, {250, 200});
    ui->EndDrag(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "begin 1 (200,200) d(0,0)");
    for (const std::string& event : seen) {
        EXPECT_THAT(event, ::testing::Not(::testing::StartsWith("move"))) << event;
    }
}

}  // namespace
}  // namespace fo::test
