/*
 * Drives the level selection screen against an in-memory store and checks what the player would
 * see: open levels, the highlighted level, the list's page, stars and ad calls. The fixture builds
 * the panel while it is inactive, each test writes its stored values, and Open then activates the
 * panel and runs a frame so the screen reads them. Stored values therefore have to be in place
 * before Open, and a change made later shows only after the panel has been closed and opened
 * again. The same store carries the results back, such as the chosen level number and the best
 * stars.
 */
#include "flow/LevelSelect.h"

#include "MenuFixture.h"
#include "flow/LevelEndSequence.h"
#include "platform/ui/UiFactory.h"

#include <optional>
#include <string>

namespace {

constexpr int kLevels = 17;
// The page the list's editor data opens at, kept for unlocks the page rule does not name.
constexpr int kPresetPage = 1;

// Builds a canvas with three panels and wires the screen to them by hand. The raw pointers only
// observe objects created through the engine; nothing here deletes them.
class LevelSelectTest : public menu_test::MenuTest {
protected:
    // Every panel starts inactive, so a test that later finds the loading or previous panel active
    // knows the screen switched it on.
    LevelSelectTest() {
        fo::GameObject& canvas = fo::CreateCanvas(engine, "Canvas")->gameObject();
        previous = &fo::CreatePanel(canvas, "MainMenuPanel")->gameObject();
        previous->SetActive(false);
        loading = &fo::CreatePanel(canvas, "LoadingPanel")->gameObject();
        loading->SetActive(false);
        panel = &fo::CreatePanel(canvas, "LevelSelectionPanel")->gameObject();
        panel->SetActive(false);
        list = fo::CreatePagedScrollView(*panel, "LevelList", 3, fo::Anchor::Center, {0, 0},
                                         {1600, 600});
        // Page 1 differs from level 1's page, which is 0, so a test that expects 0 passes only if
        // the screen replaced this preset.
        list->SetStartingPage(kPresetPage);
        select = panel->AddComponent<LevelSelect>();
        select->CurrentPanel = panel;
        select->nextPanel = loading;
        select->Prevpanel = previous;
        select->MaxLevel = kLevels;
        select->scrollView = list;
        for (int level = 1; level <= kLevels; ++level) {
            fo::GameObject& button = fo::CreateButton(*panel, "Level " + std::to_string(level), "",
                                                      fo::Anchor::Center, {0, 0}, {100, 100})
                                         ->gameObject();
            fo::CreateImage(button, "Highlight", "UISprite", fo::Anchor::Center, {0, 0}, {9, 9})
                ->gameObject()
                .SetActive(false);
            fo::GameObject* lock = engine.CreateObject("Lock " + std::to_string(level), panel);
            // Both lists grow in level order, so level n sits at index n - 1; level 17 is index
            // 16.
            select->LevelButtons.emplace_back(&button);
            select->LockImages.emplace_back(lock);
        }
    }

    // The panel must be inactive beforehand for this to count as an opening, which is why tests
    // that open twice close it in between.
    void Open() {
        panel->SetActive(true);
        Frames();
    }
    // Counts the open levels and, on the way, checks that each lock image agrees with IsLocked.
    // The check does not stop the loop, so one run reports every level that disagrees.
    int SelectableLevels() const {
        int open = 0;
        for (int level = 1; level <= kLevels; ++level) {
            const bool locked = select->IsLocked(level);
            const bool lockShown = select->LockImages[level - 1]->activeSelf();
            EXPECT_EQ(locked, lockShown) << "level " << level << ": lock mark and lock agree";
            open += locked ? 0 : 1;
        }
        return open;
    }

    fo::GameObject* panel = nullptr;
    fo::GameObject* previous = nullptr;
    fo::GameObject* loading = nullptr;
    fo::PagedScrollView* list = nullptr;
    LevelSelect* select = nullptr;
};

TEST_F(LevelSelectTest, FirstRunUnlocksLevelOneOfEveryDifficulty) {
    // The store is not cleared between rounds: only the first opening meets a store without
    // DontRepeate, and the later rounds confirm that its values serve the other difficulties too.
    for (int difficulty = 0; difficulty <= 2; ++difficulty) {
        store.SetInt("Difficulty", difficulty);
        Open();
        EXPECT_EQ(store.GetInt("DontRepeate"), 1);
        EXPECT_EQ(store.GetInt("EasyLevelUnlock"), 1);
        EXPECT_EQ(store.GetInt("MediamLevelUnlock"), 1);
        EXPECT_EQ(store.GetInt("HardLevelUnlock"), 1);
        EXPECT_EQ(SelectableLevels(), 1) << "difficulty " << difficulty;
        EXPECT_EQ(select->HighlightedLevel(), 1);
        EXPECT_EQ(list->startingPage(), 0) << "level 1 opens its own page";
        panel->SetActive(false);
    }
}

TEST_F(LevelSelectTest, FirstRunDefaultsNeverOverwriteProgress) {
    // This is the state a first opening leaves behind, so the stored 9 has to survive the next
    // one.
    store.SetInt("DontRepeate", 1);
    store.SetInt("EasyLevelUnlock", 9);
    Open();
    EXPECT_EQ(store.GetInt("EasyLevelUnlock"), 9);
    EXPECT_EQ(SelectableLevels(), 9);
}

// One stored difficulty and unlock count with the expected outcome. Levels count from 1 and pages
// from 0, and unlock may lie outside the list's 1 to 17.
struct UnlockCase {
    int difficulty;
    int unlock;
    int selectable;
    int highlighted;
    int page;
};

class LevelSelectUnlocks : public LevelSelectTest,
                           public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelSelectUnlocks, LocksHighlightAndStartingPage) {
    const UnlockCase c = GetParam();
    const char* keys[] = {"EasyLevelUnlock", "MediamLevelUnlock", "HardLevelUnlock"};
    store.SetInt("DontRepeate", 1);
    for (const char* key : keys) {
        // The other difficulties stay at 1, so reading the wrong key would show one open level
        // instead of, say, the 7 of the first case.
        store.SetInt(key, 1);
    }
    store.SetInt("Difficulty", c.difficulty);
    store.SetInt(keys[c.difficulty], c.unlock);
    Open();
    EXPECT_EQ(SelectableLevels(), c.selectable);
    EXPECT_EQ(select->HighlightedLevel(), c.highlighted);
    EXPECT_EQ(list->startingPage(), c.page);
    EXPECT_EQ(list->currentPage(), c.page) << "the list opens at the starting page";
    EXPECT_LE(select->levelID, kLevels);
}

// The values cover both sides of a page change (5 on page 0, 10 on page 1, 11 on page 2) and both
// ends of the range: 18 is held to 17 open levels, and 0 still leaves level 1 open.
INSTANTIATE_TEST_SUITE_P(
    Unlocks, LevelSelectUnlocks,
    ::testing::Values(UnlockCase{0, 7, 7, 7, 1}, UnlockCase{0, 2, 2, 2, 0},
                      UnlockCase{1, 5, 5, 5, 0}, UnlockCase{1, 10, 10, 10, 1},
                      UnlockCase{2, 11, 11, 11, 2}, UnlockCase{0, 15, 15, 15, 2},
                      UnlockCase{0, 16, 16, 16, 2}, UnlockCase{2, 17, 17, 17, 2},
                      // Replaying easy 17 after a promotion raises the unlock past the list.
                      UnlockCase{0, 18, 17, 17, 2},
                      // Level 1 highlighted: its own page, not the preset one.
                      UnlockCase{0, 1, 1, 1, 0}, UnlockCase{2, 0, 1, 1, 0}));

TEST_F(LevelSelectTest, UnlockValueZeroKeepsLevelOneOpenAndHighlighted) {
    store.SetInt("DontRepeate", 1);
    store.SetInt("EasyLevelUnlock", 0);
    Open();
    EXPECT_EQ(SelectableLevels(), 1);
    EXPECT_EQ(select->HighlightedLevel(), 1);
    EXPECT_TRUE(log.Contains("unlock value 0 is below 1"));
}

TEST_F(LevelSelectTest, UnknownDifficultyIsLoggedAndNeverIndexesOutside) {
    store.SetInt("DontRepeate", 1);
    // No unlock key belongs to 7, so the screen falls back to level 1 alone being open.
    store.SetInt("Difficulty", 7);
    Open();
    EXPECT_TRUE(log.Contains("stored difficulty 7 is not 0, 1 or 2"));
    EXPECT_EQ(select->HighlightedLevel(), 1);
    EXPECT_EQ(SelectableLevels(), 1);
}

TEST_F(LevelSelectTest, ChoosingALevelStoresItAndOpensTheLoadingPanel) {
    store.SetInt("DontRepeate", 1);
    store.SetInt("EasyLevelUnlock", 5);
    Open();
    select->ChooseLevel(3);
    EXPECT_EQ(store.GetInt("LevelNumber"), 3);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(LevelSelectTest, LockedButtonsRefuseThePress) {
    Open();
    // Index 3 is level 4, which is locked because a fresh store opens only level 1.
    auto* locked = select->LevelButtons[3]->GetComponent<fo::Button>();
    EXPECT_FALSE(locked->IsInteractable());
    EXPECT_FALSE(locked->Press());
}

TEST_F(LevelSelectTest, ChoosingALevelOffTheListChangesNothing) {
    Open();
    // Written after opening, so the 4 can change only through the two refused choices, one just
    // below the list and one just above it.
    store.SetInt("LevelNumber", 4);
    select->ChooseLevel(0);
    select->ChooseLevel(kLevels + 1);
    EXPECT_EQ(store.GetInt("LevelNumber"), 4);
    EXPECT_FALSE(loading->activeSelf());
}

TEST_F(LevelSelectTest, ReopeningShowsTheDifficultyStoredMeanwhile) {
    store.SetInt("DontRepeate", 1);
    store.SetInt("EasyLevelUnlock", 8);
    store.SetInt("MediamLevelUnlock", 2);
    Open();
    EXPECT_EQ(SelectableLevels(), 8);
    select->BackButton();
    store.SetInt("Difficulty", 1);  // the settings panel's change
    Open();
    EXPECT_EQ(SelectableLevels(), 2);
    EXPECT_EQ(select->HighlightedLevel(), 2) << "one mark only, on the new list's level";
}

// Easy at 12 opens page 2 and hard at 1 must return to page 0; a page left over from the previous
// opening would hide the highlighted level.
TEST_F(LevelSelectTest, ADifficultyChangeToLevelOneOpensThePageOfLevelOne) {
    store.SetInt("DontRepeate", 1);
    store.SetInt("EasyLevelUnlock", 12);
    store.SetInt("HardLevelUnlock", 1);
    Open();
    EXPECT_EQ(list->currentPage(), 2);
    select->BackButton();
    store.SetInt("Difficulty", 2);
    Open();
    EXPECT_EQ(select->HighlightedLevel(), 1);
    EXPECT_EQ(list->startingPage(), 0);
    EXPECT_EQ(list->currentPage(), 0);
}

TEST_F(LevelSelectTest, OpeningAndBackCallTheAds) {
    // Taking the record empties it, so what is read after Open holds only the calls made by
    // opening.
    AdCalls();
    Open();
    const auto opened = AdCalls();
    for (const char* call :
         {"ShowBanner02", "ShowBanner", "RequestInterstitial", "HideAdmobBannerRectangle"}) {
        EXPECT_TRUE(Has(opened, call)) << call;
    }
    select->BackButton();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(previous->activeSelf());
    // Compares the whole record, so an additional ad call on the way back fails as well.
    EXPECT_EQ(AdCalls(), std::vector<std::string>{"RequestInterstitial"});
}

TEST(LevelPages, PageRule) {
    EXPECT_EQ(StartingPageOf(1), 0);
    EXPECT_EQ(StartingPageOf(0), 0);
    EXPECT_EQ(StartingPageOf(5), 0);
    EXPECT_EQ(StartingPageOf(6), 1);
    EXPECT_EQ(StartingPageOf(17), 2);
    // Wrapped in a string so that the text is compared and not the pointer.
    EXPECT_EQ(UnlockKeyOf(1), std::string("MediamLevelUnlock"));
    EXPECT_EQ(UnlockKeyOf(3), nullptr);
}

}  // namespace

namespace {

// The list shows each level's best stars in the stored difficulty, the difficulty's name and
// which page is on show; a level end keeps only a better run.
class LevelListLooksTest : public LevelSelectTest {
protected:
    // Runs after the base constructor and before any Open, so the stars, label and dots exist when
    // the screen first shows.
    LevelListLooksTest() {
        for (auto& ref : select->LevelButtons) {
            fo::GameObject& stars = *fo::CreateUiObject(*ref.Get(), "Stars");
            for (int i = 1; i <= 3; ++i) {
                fo::CreateImage(stars, "Star " + std::to_string(i), "Star", fo::Anchor::Center,
                                {0, 0}, {9, 9});
            }
        }
        select->difficultyLabel =
            fo::CreateText(*panel, "Difficulty", "", fo::Anchor::Top, {0, 0}, {100, 50});
        for (int page = 0; page < 3; ++page) {
            select->pageDots.emplace_back(fo::CreateImage(*panel, "Dot " + std::to_string(page),
                                                          "Circle", fo::Anchor::Center, {0, 0},
                                                          {9, 9}));
        }
    }
    // Counts a star as lit only at full alpha; a dimmed one stays in place with a lower value. The
    // names count from 1, as the constructor gave them.
    int LitStars(int level) {
        int lit = 0;
        fo::GameObject* stars = select->LevelButtons[level - 1]->FindChild("Stars");
        for (int i = 1; i <= 3; ++i) {
            const auto* image =
                stars->FindChild("Star " + std::to_string(i))->GetComponent<fo::Image>();
            lit += image->color.a == 1.0f ? 1 : 0;
        }
        return lit;
    }
};

TEST_F(LevelListLooksTest, StarsDifficultyAndPageFollowTheStore) {
    store.SetInt("DontRepeate", 1);
    store.SetInt("Difficulty", 1);
    store.SetInt("MediamLevelUnlock", 6);
    store.SetInt("BestStars_1_1", 3);
    store.SetInt("BestStars_1_2", 1);
    // The key holds difficulty, then level. Level 3 must show no stars here, because these 2
    // belong to difficulty 0.
    store.SetInt("BestStars_0_3", 2);  // another difficulty's
    Open();
    EXPECT_EQ(LitStars(1), 3);
    EXPECT_EQ(LitStars(2), 1);
    EXPECT_EQ(LitStars(3), 0);
    EXPECT_EQ(select->difficultyLabel->text(), "Medium");
    // An unlock of 6 opens the list on page 1, so this is a real move, and the frame after it lets
    // the dots follow.
    list->GoToPage(2);
    Frames();
    EXPECT_EQ(select->pageDots[2]->color.a, 1.0f);
    EXPECT_LT(select->pageDots[0]->color.a, 1.0f);
}

TEST_F(LevelListLooksTest, ALevelEndKeepsTheBestStars) {
    store.SetInt("Difficulty", 2);
    store.SetInt("LevelNumber", 4);
    // The key comes from the stored difficulty and level, with no panel opened. Recording 2, 1 and
    // 3 in turn leaves 2, 2 and 3: a worse run is dropped and a better one replaces the value.
    RecordBestStars(engine, 2);
    EXPECT_EQ(store.GetInt("BestStars_2_4"), 2);
    RecordBestStars(engine, 1);
    EXPECT_EQ(store.GetInt("BestStars_2_4"), 2);
    RecordBestStars(engine, 3);
    EXPECT_EQ(store.GetInt("BestStars_2_4"), 3);
}

}  // namespace
