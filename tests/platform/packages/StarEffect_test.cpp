/*
 * Plays a display of one to three stars and checks how many show as time advances, and what
 * hiding, out-of-range counts and picture choices do. The tests compare the effect's own count
 * with the star objects that are active.
 */
#include "platform/packages/StarEffect.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/PackagesFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"

namespace fo::packages::test {
namespace {

class StarEffectTest : public PackagesTest {
protected:
    Canvas* canvas = CreateCanvas(engine, "Fx");
    StarEffect* effect = CreateStarEffect(canvas->gameObject());

    int ActiveStars() const {
        int n = 0;
        for (const auto& star : effect->stars) {
            n += star->activeInHierarchy() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(StarEffectTest, StartsHidden) {
    EXPECT_EQ(effect->shownStars(), 0);
    EXPECT_EQ(ActiveStars(), 0);
    EXPECT_FALSE(effect->background->activeSelf());
}

TEST_F(StarEffectTest, PlayBringsTheChosenStarsInOneAfterAnotherInRealTime) {
    for (int stars = 1; stars <= 3; ++stars) {
        // With game time stopped the stars must still come in, so the effect has to run on
        // unscaled time.
        engine.SetTimeScale(0.0);  // the level-end screen may hold the game still
        effect->SetStars(stars);
        effect->Play();
        EXPECT_EQ(effect->shownStars(), 1) << stars;
        // By 0.45 s a second star is in but a third is not: asking for 1, 2 or 3 shows 1, 2 or 2.
        engine.Advance(0.45, 0.05);
        EXPECT_EQ(effect->shownStars(), std::min(stars, 2)) << stars;
        engine.Advance(2.0, 0.05);
        EXPECT_EQ(effect->shownStars(), stars);
        EXPECT_EQ(ActiveStars(), stars);
        EXPECT_TRUE(effect->background->activeSelf());
    }
}

TEST_F(StarEffectTest, HideStopsAStarsRunHalfWay) {
    effect->SetStars(3);
    effect->Play();
    engine.Advance(0.1, 0.05);
    effect->Hide();
    // Long enough for the remaining stars to have come in, had the run not been stopped.
    engine.Advance(2.0, 0.05);
    EXPECT_EQ(effect->shownStars(), 0);
    EXPECT_EQ(ActiveStars(), 0);
    EXPECT_FALSE(effect->playing());
}

TEST_F(StarEffectTest, CountsOutsideOneToThreeAreLimited) {
    effect->SetStars(7);
    EXPECT_EQ(effect->starCount(), 3);
    effect->SetStars(0);
    EXPECT_EQ(effect->starCount(), 1);
    EXPECT_EQ(log.Count("stars asked"), 2);
}

TEST_F(StarEffectTest, ChoicesPickThePictures) {
    // Three different numbers, so swapped arguments would show: the first picks the star picture,
    // the second goes to starFx and the third picks the background.
    effect->SetChoices(2, 1, 4);
    EXPECT_EQ(effect->stars[0]->GetComponent<Image>()->spriteName(), "Star_2");
    EXPECT_EQ(effect->background->GetComponent<Image>()->spriteName(), "StarBg_4");
    EXPECT_EQ(effect->starFx, 1);
}

}  // namespace
}  // namespace fo::packages::test
