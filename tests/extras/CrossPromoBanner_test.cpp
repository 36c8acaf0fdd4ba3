/*
 * Puts a promo banner in a bare UI scene and checks which game it shows, when it turns and which
 * address a download click opens. Make attaches the banner to an image, hands it games, mode and
 * services, then runs one frame so that Start finds them in place. The tests then move time in
 * quarter-second frames and read GameIndex, the image's sprite name and the launched list filled
 * by the base fixture. The five-second cycle counts from the frame run in Make.
 */
#include "extras/CrossPromoBanner.h"

#include "ExtrasFixture.h"

namespace extras::test {
namespace {

class CrossPromoBannerTest : public ExtrasTest {
protected:
    // The banner with `games` promoted games; the scene's own picture is "ScenePicture".
    CrossPromoBanner* Make(int games, bool random) {
        image = fo::CreateImage(canvas->gameObject(), "GameAd", "ScenePicture", fo::Anchor::Center,
                                {0, 0}, {300, 100});
        banner = image->gameObject().AddComponent<CrossPromoBanner>();
        std::vector<PromotedGame> list;
        for (int i = 0; i < games; ++i) {
            list.push_back(
                {"Promo" + std::to_string(i), "https://example.com/game" + std::to_string(i)});
        }
        // Games and mode go in before the first frame because random mode makes its one pick at
        // Start.
        banner->SetGames(list);
        banner->RandomMode = random;
        banner->SetAppServices(&app);
        Frames(1);  // Start
        return banner;
    }

    // Both are null until Make has run, so each test calls it first.
    fo::Image* image = nullptr;
    CrossPromoBanner* banner = nullptr;
};

TEST_F(CrossPromoBannerTest, CyclesToTheNextGameEveryFiveSeconds) {
    Make(3, false);
    // TotalAds is the last index, not the number of games: three games give 2.
    EXPECT_EQ(banner->TotalAds, 2);
    EXPECT_EQ(image->spriteName(), "ScenePicture") << "the scene's picture until the first turn";
    const std::vector<std::pair<double, int>> expected = {{5, 1}, {10, 2}, {15, 0}, {20, 1}};
    double at = 0;
    for (const auto& [seconds, index] : expected) {
        // Stops one frame short of the turn. For the first entry that is 5 - 0 - 0.25 = 4.75 s, or
        // 19 frames; the single frame after it must bring the change.
        Seconds(seconds - at - kStep);
        EXPECT_NE(banner->GameIndex, index) << "not yet at " << seconds - kStep << " s";
        Frames(1);
        at = seconds;
        EXPECT_EQ(banner->GameIndex, index) << "at " << seconds << " s";
        EXPECT_EQ(image->spriteName(), "Promo" + std::to_string(index));
    }
}

TEST_F(CrossPromoBannerTest, DownloadOpensTheGameOnShow) {
    Make(3, false);
    // One frame before the first turn, so the two clicks fall on either side of it and must open
    // different games.
    Seconds(4.75);
    banner->DownloadBtnClick();
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/game0"});
    Frames(1);
    banner->DownloadBtnClick();
    EXPECT_EQ(launched.back(), "https://example.com/game1");
}

TEST_F(CrossPromoBannerTest, StopsWhileTimeIsFrozenOrTheBannerIsHidden) {
    Make(3, false);
    // Ten seconds of frames pass with no scaled time, so the wait does not advance and the full
    // five seconds are still due afterwards.
    engine.SetTimeScale(0.0);
    Seconds(10);
    EXPECT_EQ(banner->GameIndex, 0);
    engine.SetTimeScale(1.0);
    Seconds(5);
    EXPECT_EQ(banner->GameIndex, 1);
    // The banner is hidden right on a turn, so none of the next wait has been used up and five
    // seconds after it returns the index moves from 1 to 2.
    image->gameObject().SetActive(false);
    Seconds(10);
    EXPECT_EQ(banner->GameIndex, 1);
    image->gameObject().SetActive(true);
    Seconds(5);
    EXPECT_EQ(banner->GameIndex, 2) << "showing it again resumes the cycle";
}

TEST_F(CrossPromoBannerTest, RandomModeWithOnePictureAlwaysShowsIt) {
    Make(1, true);
    EXPECT_EQ(banner->GameIndex, 0);
    EXPECT_EQ(image->spriteName(), "Promo0");
    for (int i = 0; i < 20; ++i) {
        banner->ShowRandomAds();
        EXPECT_EQ(banner->GameIndex, 0);
    }
    Seconds(20);
    EXPECT_EQ(banner->RunningRoutineCount(), 0) << "random mode picks once, at start";
}

TEST_F(CrossPromoBannerTest, RandomModeDrawsEveryGame) {
    Make(3, true);
    std::vector<int> seen(3);
    // If draws are even and independent, the chance that some game is missing after 60 is about 3
    // × (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) {
        banner->ShowRandomAds();
        ++seen[static_cast<std::size_t>(banner->GameIndex)];
    }
    for (int count : seen) {
        EXPECT_GT(count, 0);
    }
}

TEST_F(CrossPromoBannerTest, AnIndexOutsideTheListStartsOverAtTheFirstGame) {
    Make(3, false);
    banner->GameIndex = -4;
    banner->ShowRandomAds();
    EXPECT_EQ(banner->GameIndex, 0);
    // A click with a bad index opens nothing; unlike ShowRandomAds, it does not fall back to the
    // first game.
    banner->GameIndex = 7;
    banner->DownloadBtnClick();
    EXPECT_TRUE(launched.empty());
    banner->SetGames({{"Only", "https://example.com/only"}});
    // Index 1 was valid for the old list but lies past the end of the new one, whose last index is
    // 0.
    banner->GameIndex = 1;
    banner->ShowRandomAds();
    EXPECT_EQ(banner->GameIndex, 0);
    EXPECT_EQ(image->spriteName(), "Only");
}

TEST_F(CrossPromoBannerTest, NoGamesOrAMissingAddressIsLoggedNotFollowed) {
    Make(0, false);
    Seconds(5);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no promoted games"));
    EXPECT_EQ(image->spriteName(), "ScenePicture");
    banner->DownloadBtnClick();
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "has no store address"));
}

}  // namespace
}  // namespace extras::test
