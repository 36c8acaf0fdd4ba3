/*
 * Walks a five-star rating panel through its choices: pick a star, confirm, or put it off. RateUs
 * lights the stars up to the chosen one and records the press; Confirm then hides the panel, runs
 * the continue hook and, from the limit on, saves the rating and opens the store page.
 * RemindMeLater hides and continues without saving or opening. The fixture wires everything before
 * the first frame, because Start paints the stars unlit.
 */
#include "extras/RatingPrompt.h"

#include "ExtrasFixture.h"
#include "core/SavedKeys.h"
#include "platform/ui/Image.h"

namespace extras::test {
namespace {

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.test.game";

class RatingPromptTest : public ExtrasTest {
protected:
    RatingPromptTest() {
        panel = engine.CreateObject("RateUspanel", &canvas->gameObject());
        for (int i = 0; i < 5; ++i) {
            stars.push_back(fo::CreateButton(*panel, "Star" + std::to_string(i), "",
                                             fo::Anchor::Center, {i * 60.0f, 0}, {50, 50}));
        }
        prompt = panel->AddComponent<RatingPrompt>();
        prompt->yellowStar = "StarYellow";
        prompt->blackStar = "StarBlack";
        // Compared with the zero-based star index, so the fourth star, index 3, is the first to
        // open the store.
        prompt->yourLimit = 3;
        for (fo::Button* star : stars) {
            // The position in btns is the star number RateUs takes, so the order must run from
            // left to right.
            prompt->btns.push_back(star);
        }
        prompt->SetAppServices(&app);
        prompt->SetStore(&store);
        prompt->SetStorePage(kStorePage);
        prompt->SetContinueHook([this] { ++continued; });
        Frames(1);  // Start: every star unlit
    }

    // Per star: 'Y' lit, 'B' unlit.
    std::string Lit() const {
        std::string out;
        for (fo::Button* star : stars) {
            const std::string& sprite = star->GetComponent<fo::Image>()->spriteName();
            // A sprite that is neither star gives '?', so an unpainted button fails the comparison
            // instead of passing as unlit.
            out += sprite == "StarYellow" ? 'Y' : sprite == "StarBlack" ? 'B' : '?';
        }
        return out;
    }

    fo::GameObject* panel = nullptr;
    std::vector<fo::Button*> stars;
    RatingPrompt* prompt = nullptr;
    int continued = 0;
};

TEST_F(RatingPromptTest, EveryStarStartsUnlit) {
    EXPECT_EQ(Lit(), "BBBBB");
    EXPECT_FALSE(prompt->press);
}

struct ConfirmCase {
    int star;
    const char* lit;
    bool opensStore;
};

class RatingConfirm : public RatingPromptTest, public ::testing::WithParamInterface<ConfirmCase> {};

// Star 2 lights three stars but is below the limit of 3: the panel closes and the game continues
// with nothing saved. Star 3 lights four, saves 1 and opens the page. The press is cleared in both
// cases.
TEST_P(RatingConfirm, ConfirmHidesAndOpensTheStoreOnlyFromTheLimitOn) {
    const ConfirmCase c = GetParam();
    prompt->RateUs(c.star);
    EXPECT_EQ(Lit(), c.lit);
    prompt->Confirm();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(prompt->press);
    EXPECT_EQ(continued, 1);
    if (c.opensStore) {
        EXPECT_EQ(launched, std::vector<std::string>{kStorePage});
        EXPECT_EQ(store.GetInt(SavedKeys::kRate), 1);
    } else {
        EXPECT_TRUE(launched.empty());
        EXPECT_FALSE(store.HasKey(SavedKeys::kRate));
    }
}

INSTANTIATE_TEST_SUITE_P(FiveStarsLimitThree, RatingConfirm,
                         ::testing::Values(ConfirmCase{0, "YBBBB", false},
                                           ConfirmCase{2, "YYYBB", false},
                                           ConfirmCase{3, "YYYYB", true},
                                           ConfirmCase{4, "YYYYY", true}));

TEST_F(RatingPromptTest, ALowerStarAfterAHigherOneIsWhatCounts) {
    prompt->RateUs(4);
    // The second pick replaces the first and puts out the stars above it. Index 1 is below 3, so
    // the earlier 4 must not open the store.
    prompt->RateUs(1);
    EXPECT_EQ(Lit(), "YYBBB");
    EXPECT_EQ(prompt->ratedStars, 1);
    prompt->Confirm();
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(store.GetInt(SavedKeys::kRate), 0);
}

TEST_F(RatingPromptTest, ConfirmWithoutAStarDoesNothing) {
    prompt->Confirm();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(launched.empty());

    // A confirmed rating needs a fresh press before the next confirm counts.
    panel->SetActive(true);
    // Star 2 is below the limit, so this confirm continues once without a launch. Showing the
    // panel again does not restore the press, so the next confirm leaves the count at 1 and the
    // panel open.
    prompt->RateUs(2);
    prompt->Confirm();
    panel->SetActive(true);
    prompt->Confirm();
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(RatingPromptTest, LaterHidesAndContinuesWithoutRating) {
    // Star 4 would have opened the store on Confirm, which shows that Later drops the choice
    // rather than acting on it.
    prompt->RateUs(4);
    prompt->RemindMeLater();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(launched.empty());
    EXPECT_FALSE(store.HasKey(SavedKeys::kRate));
}

TEST_F(RatingPromptTest, AStarWithoutAButtonIsIgnored) {
    prompt->RateUs(3);
    // Valid stars are 0 to 4. Both 5 and -1 fall outside, and the earlier pick of 3 stays lit and
    // recorded.
    prompt->RateUs(5);
    prompt->RateUs(-1);
    EXPECT_EQ(Lit(), "YYYYB");
    EXPECT_EQ(prompt->ratedStars, 3);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "star 5 has no button"));
}

TEST_F(RatingPromptTest, ARefusedStorePageStillRemembersTheRatingAndGoesOn) {
    // The rating is saved and the hook runs even though nothing opens, so a bad page address
    // cannot leave the player stuck on the panel.
    prompt->SetStorePage("file:///etc/passwd");
    prompt->RateUs(4);
    prompt->Confirm();
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "RatingPrompt: refused to open"));
    EXPECT_EQ(store.GetInt(SavedKeys::kRate), 1);
    EXPECT_EQ(continued, 1);
}

}  // namespace
}  // namespace extras::test
