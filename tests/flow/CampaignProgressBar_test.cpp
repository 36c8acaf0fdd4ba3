/*
 * Checks the fill and the label that show campaign progress, both derived from the stored easy
 * unlock. The parameterised cases seed the store before the bar's first frame, since that is when
 * it picks the values up. A separate test leaves the store empty, and the text formatter is tested
 * without an engine.
 */
#include "flow/CampaignProgressBar.h"

#include "MenuFixture.h"
#include "platform/ui/UiFactory.h"

namespace {

// With 16 levels the fill is easyUnlock / 16, capped at 1: one level gives 0.0625.
struct ProgressCase {
    int easyUnlock;
    int otherUnlock;  // medium and hard, which the bar ignores
    float fill;
    const char* text;
};

// Shared by TEST_P and TEST_F; a TEST_F must not call GetParam, which has no value there.
class CampaignProgressBarTest : public menu_test::MenuTest,
                                public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(CampaignProgressBarTest, MeasuresEasyOnly) {
    const ProgressCase c = GetParam();
    // Marks the first run as done, so a stored unlock of 0 stays 0 and shows 00%.
    store.SetInt("DontRepeate", 1);
    store.SetInt("EasyLevelUnlock", c.easyUnlock);
    // Differs from the easy value in each case; reading it by mistake would give 9/16 in the first
    // one.
    store.SetInt("MediamLevelUnlock", c.otherUnlock);
    store.SetInt("Difficulty", 1);
    fo::GameObject& canvas = fo::CreateCanvas(engine, "Canvas")->gameObject();
    fo::Image* fill =
        fo::CreateImage(canvas, "Fill", "UISprite", fo::Anchor::Center, {0, 0}, {9, 9});
    fo::Text* text = fo::CreateText(canvas, "Text", "", fo::Anchor::Center, {0, 0}, {9, 9});
    auto* bar = canvas.AddComponent<CampaignProgressBar>();
    bar->TotalLevels = 16;
    bar->FillBar = fill;
    bar->PercentageText = text;
    Frames();
    EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill);
    EXPECT_EQ(text->text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Unlocks, CampaignProgressBarTest,
                         ::testing::Values(ProgressCase{1, 9, 0.0625f, "06%"},
                                           ProgressCase{16, 1, 1.0f, "100%"},
                                           ProgressCase{8, 1, 0.5f, "50%"},
                                           ProgressCase{0, 3, 0.0f, "00%"},
                                           // Past the total after a promotion: stops full.
                                           ProgressCase{18, 1, 1.0f, "100%"}));

TEST_F(CampaignProgressBarTest, FirstRunShowsLevelOneUnlocked) {
    fo::GameObject& canvas = fo::CreateCanvas(engine, "Canvas")->gameObject();
    fo::Text* text = fo::CreateText(canvas, "Text", "", fo::Anchor::Center, {0, 0}, {9, 9});
    auto* bar = canvas.AddComponent<CampaignProgressBar>();
    // FillBar stays unset, and the label has to be written all the same.
    bar->PercentageText = text;
    Frames();
    EXPECT_EQ(text->text(), "06%");
    EXPECT_EQ(store.GetInt("DontRepeate"), 1);
}

TEST(CampaignProgressText, RoundsToAtLeastTwoDigits) {
    EXPECT_EQ(CampaignProgressBar::FormatPercentage(0.0625f), "06%");
    // 18.75 rounds up to 19, whereas 6.25 rounds down to 6 and is padded to 06.
    EXPECT_EQ(CampaignProgressBar::FormatPercentage(0.1875f), "19%");
    EXPECT_EQ(CampaignProgressBar::FormatPercentage(1.0f), "100%");
    EXPECT_EQ(CampaignProgressBar::FormatPercentage(1.5f), "100%");
}

}  // namespace
