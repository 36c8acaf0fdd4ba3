/*
 * Checks how a paged view picks, moves and reports its current page. A starting page is only
 * remembered when it is set, and takes effect when the view next opens or first starts, whereas
 * the next, previous and go-to calls move at once. The fixture logs each page-changed event, and
 * ExpectShowing compares both the page number and the actual screen rects, so a view that counts
 * correctly but scrolls wrongly still fails.
 */
#include "platform/ui/PagedScrollView.h"

#include "platform/engine/SceneRegistry.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFixture.h"

#include <vector>

namespace fo::test {
namespace {

class PagedScrollViewTest : public UiTest {
protected:
    // These initialisers run after the UiTest constructor, so the UI system is already installed,
    // and in declaration order, which matters because each control is the parent of the next.
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    Panel* panel = CreatePanel(canvas->gameObject(), "LevelSelection");
    PagedScrollView* view = CreatePagedScrollView(panel->gameObject(), "Levels", 4, Anchor::Center,
                                                  {0, 0}, {1200, 600});
    std::vector<int> pages;

    void SetUp() override {
        view->onPageChanged.AddListener([this](int p) { pages.push_back(p); });
    }
    // The page whose rect covers the view is the one on screen.
    void ExpectShowing(int page) {
        const Rect2D shown =
            ScreenRect("Canvas/LevelSelection/Levels/Content/Page " + std::to_string(page));
        EXPECT_EQ(shown, ScreenRect("Canvas/LevelSelection/Levels")) << "page " << page;
        EXPECT_EQ(view->currentPage(), page);
    }
};

TEST_F(PagedScrollViewTest, StartingPageChosenWhileClosedIsShownWhenItOpens) {
    panel->gameObject().SetActive(false);
    view->SetStartingPage(2);
    EXPECT_EQ(view->currentPage(), 0) << "a closed view does not move";

    panel->gameObject().SetActive(true);
    ExpectShowing(2);
    // Opening goes straight to page 2 with a single event and no stop at page 0 or 1.
    EXPECT_EQ(pages, std::vector<int>{2});
}

TEST_F(PagedScrollViewTest, StartingPageChosenBeforeTheFirstFrameApplies) {
    view->SetStartingPage(1);
    Frames(1);
    ExpectShowing(1);
}

TEST_F(PagedScrollViewTest, StartingPageChosenLaterWaitsForTheNextOpening) {
    // The frame lets the view start, so the later SetStartingPage no longer counts as its first
    // choice.
    Frames(1);
    view->NextPage();
    view->SetStartingPage(3);
    ExpectShowing(1);

    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);
    ExpectShowing(3);
}

TEST_F(PagedScrollViewTest, StartingPageInASceneBuiltWithItsViewApplies) {
    // In a scene the view wakes after the whole scene is built, pages included.
    engine.scenes().Add(1, "Menu", [](Engine& e) {
        Canvas* c = CreateCanvas(e, "MenuCanvas");
        CreatePagedScrollView(c->gameObject(), "Levels", 3, Anchor::Center, {0, 0}, {600, 300})
            ->SetStartingPage(2);
    });
    engine.LoadScene("Menu");
    PagedScrollView* built = engine.Find("MenuCanvas/Levels")->GetComponent<PagedScrollView>();
    EXPECT_EQ(built->currentPage(), 2);
}

TEST_F(PagedScrollViewTest, NextAndPreviousStopAtTheEnds) {
    view->PreviousPage();
    EXPECT_EQ(view->currentPage(), 0);
    // From page 0 of four, the first three calls reach 1, 2 and 3. The other three change nothing
    // and raise neither an event nor a warning.
    for (int i = 0; i < 6; ++i) {
        view->NextPage();
    }
    ExpectShowing(3);
    view->PreviousPage();
    ExpectShowing(2);
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 2}));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "outside"));
}

TEST_F(PagedScrollViewTest, GoToPageClampsWithAWarning) {
    view->GoToPage(2);
    ExpectShowing(2);
    view->GoToPage(10);
    ExpectShowing(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "page 10"));
    view->GoToPage(-1);
    ExpectShowing(0);
}

TEST_F(PagedScrollViewTest, VerticalPagesRunDownwards) {
    view->direction = ScrollDirection::Vertical;
    view->Refresh();
    const Rect2D viewRect = ScreenRect("Canvas/LevelSelection/Levels");
    const Rect2D second = ScreenRect("Canvas/LevelSelection/Levels/Content/Page 1");
    // With y growing upwards, the next page lies below when its top edge meets the view's bottom
    // edge.
    EXPECT_EQ(second.max().y, viewRect.min.y);
    view->NextPage();
    ExpectShowing(1);
}

TEST_F(UiTest, EmptyViewStaysOnPageZero) {
    Canvas* canvas = CreateCanvas(engine, "Canvas");
    PagedScrollView* view =
        CreatePagedScrollView(canvas->gameObject(), "Empty", 0, Anchor::Center, {0, 0}, {10, 10});
    // With no pages there is no last index to clamp to, so both calls must leave the page at 0.
    view->NextPage();
    view->SetStartingPage(3);
    EXPECT_EQ(view->pageCount(), 0);
    EXPECT_EQ(view->currentPage(), 0);
}

}  // namespace
}  // namespace fo::test
