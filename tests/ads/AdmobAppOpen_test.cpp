// The app-open ad: 4 h validity on the local clock, the next load after each close, load
// failures, and the return to the app with and without a full-screen ad shown just before.

#include "AdmobFixture.h"

#include <ostream>

#include "platform/sdk/gma/FullScreenAds.h"

#include <chrono>

namespace admob_test {
namespace {

using namespace std::chrono_literals;
using fo::LogLevel;
using fo::sandbox::AdFormat;
using fo::sandbox::FaultMode;
using fo::sandbox::SandboxConfig;

void StayUp(SandboxConfig& c) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
        c.Format(fo::sandbox::Network::Gma, f).closeAfter = 0.0;
    }
}

struct ExpiryCase {
    const char* label;
    AdmobAppOpenAd::LocalTime::duration age;
    bool shown;

    friend void PrintTo(const ExpiryCase& c, std::ostream* os) { *os << c.label; }
};

class AdmobAppOpenExpiryTest : public AdmobTest,
                               public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(AdmobAppOpenExpiryTest, AnAdIsShownOnlyWhileYoungerThanFourHours) {
    const ExpiryCase& c = GetParam();
    Build(StayUp);
    InitializePrimary();  // the initialisation loads the app-open ad
    ASSERT_TRUE(appOpen->IsLoaded);
    ASSERT_TRUE(handler->IsAnyAppOpenAdReady);
    ASSERT_TRUE(log.Contains("ADMOB AppOpen_HighECPM loaded"));
    ASSERT_TRUE(log.Contains("App open ad loaded with response : Response ID:"));

    localNow += c.age;
    handler->ShowAppOpenAd();
    EXPECT_FALSE(handler->IsAnyAppOpenAdReady);
    EXPECT_EQ(Showing(AdFormat::AppOpen), c.shown);
    EXPECT_EQ(log.Contains("Showing app open ad."), c.shown);
    EXPECT_EQ(log.Contains(LogLevel::Error, "App open ad is not ready yet."), !c.shown);
}

INSTANTIATE_TEST_SUITE_P(Ages, AdmobAppOpenExpiryTest,
                         ::testing::Values(ExpiryCase{"Fresh", 0s, true},
                                           ExpiryCase{"ThreeHoursFiftyNine", 3h + 59min, true},
                                           ExpiryCase{"JustUnderFourHours", 4h - 1us, true},
                                           ExpiryCase{"ExactlyFourHours", 4h, false},
                                           ExpiryCase{"FiveHours", 5h, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdmobTest, ClosingAnAppOpenAdLoadsTheNextAtOnce) {
    Build(StayUp);
    InitializePrimary();
    handler->ShowAppOpenAd();
    ASSERT_TRUE(Showing(AdFormat::AppOpen));
    Frames(2);
    EXPECT_TRUE(log.Contains("App open ad full screen content opened."));
    EXPECT_TRUE(log.Contains("App open ad recorded an impression."));
    EXPECT_TRUE(log.Contains("App open ad paid 20000 USD."));

    ASSERT_FALSE(sdk->CloseAd());
    Frames(1);
    EXPECT_TRUE(log.Contains("App open ad full screen content closed."));
    EXPECT_TRUE(log.Contains("Destroying app open ad."));
    EXPECT_EQ(appOpen->appOpenAd, nullptr);

    // Asked again while the next load runs: nothing is held.
    handler->ShowAppOpenAd();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "App open ad is not ready yet."));
    EXPECT_FALSE(Showing(AdFormat::AppOpen));

    Seconds(1.0);
    EXPECT_EQ(log.Count("ADMOB AppOpen_HighECPM loaded"), 2);
    EXPECT_TRUE(handler->IsAnyAppOpenAdReady);
    handler->ShowAppOpenAd();
    EXPECT_TRUE(Showing(AdFormat::AppOpen));
}

TEST_F(AdmobTest, ALoadErrorAfterASuccessKeepsIsLoadedButTheReleasedAdIsNotShown) {
    Build(StayUp);
    InitializePrimary();
    Gma(AdFormat::AppOpen).fillRate = 0.0;
    handler->RequestNewAppOpenAd();
    Seconds(1.0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "App open ad failed to load an ad with error : Code: 2"));
    EXPECT_TRUE(appOpen->IsLoaded);
    EXPECT_FALSE(handler->IsAnyAppOpenAdReady);
    handler->ShowAppOpenAd();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "App open ad is not ready yet."));
    EXPECT_FALSE(Showing(AdFormat::AppOpen));
}

TEST_F(AdmobTest, ALoadWithNeitherAdNorErrorMarksTheAppOpenAdNotLoaded) {
    Build();
    InitializePrimary();
    Gma(AdFormat::AppOpen).fault = FaultMode::Neither;
    handler->RequestNewAppOpenAd();
    Seconds(1.0);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Unexpected error: App open ad load event fired with  null ad and null error."));
    EXPECT_FALSE(appOpen->IsLoaded);
    EXPECT_FALSE(handler->IsAnyAppOpenAdReady);
    log.Clear();
    handler->ShowAppOpenAd();  // not loaded: the handler does not even ask
    EXPECT_FALSE(log.Contains("App open ad"));
}

TEST_F(AdmobTest, AnAppOpenAdThatFailsToOpenStaysHeldAndNothingIsRequested) {
    Build([](SandboxConfig& c) {
        c.Format(fo::sandbox::Network::Gma, AdFormat::AppOpen).showFailure = true;
    });
    InitializePrimary();
    handler->ShowAppOpenAd();
    Frames(2);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "App open ad failed to open full screen content with error : Code: 5"));
    EXPECT_NE(appOpen->appOpenAd, nullptr);
    EXPECT_FALSE(log.Contains("Destroying app open ad."));
}

// The game shows slot 1 and the rectangle, then the app goes to the background and back.
class AdmobReturnTest : public AdmobTest {
protected:
    void SetUp() override {
        Build(StayUp);
        InitializePrimary();
        manager->ShowBanner();
        manager->ShowAdmobBannerRectangle();
        ASSERT_TRUE(handler->IsSimpleBannerShowing());
        ASSERT_TRUE(handler->IsBannerRectShowing());
    }

    void Background() {
        engine.SetApplicationPause(true);
        EXPECT_FALSE(handler->IsSimpleBannerShowing());
        EXPECT_FALSE(handler->IsBannerRectShowing());
        EXPECT_TRUE(manager->isShowingBanner);  // the game's wish stays
    }
};

TEST_F(AdmobReturnTest, ReturningShowsTheAppOpenAdAndTheWishedBannersAFrameLater) {
    Background();
    engine.SetApplicationPause(false);
    EXPECT_TRUE(Showing(AdFormat::AppOpen));
    EXPECT_FALSE(handler->IsSimpleBannerShowing());
    Frames(1);
    EXPECT_TRUE(handler->IsSimpleBannerShowing());
    EXPECT_TRUE(handler->IsBannerRectShowing());
    EXPECT_FALSE(handler->IsSimpleBanner02Showing());  // never wished for
}

TEST_F(AdmobReturnTest, WithinFourSecondsOfAnInterstitialReturningShowsNeitherAppOpenNorBanners) {
    handler->RequestNewInterstitial();
    Seconds(1.0);
    ASSERT_TRUE(handler->ShowInterstitial());
    ASSERT_FALSE(sdk->CloseAd());
    Background();
    engine.SetTimeScale(0.0);  // the window is real time
    Seconds(3.0);
    engine.SetApplicationPause(false);
    Frames(2);
    EXPECT_FALSE(Showing(AdFormat::AppOpen));
    EXPECT_FALSE(log.Contains("Showing app open ad."));
    EXPECT_FALSE(handler->IsSimpleBannerShowing());
    EXPECT_FALSE(handler->IsBannerRectShowing());

    Seconds(1.0);  // past the 4 s: the next return restores both
    EXPECT_TRUE(manager->appopenAfterInit);
    EXPECT_FALSE(handler->IsSimpleBannerShowing());  // until asked again
    Background();
    engine.SetApplicationPause(false);
    Frames(1);
    EXPECT_TRUE(Showing(AdFormat::AppOpen));
    EXPECT_TRUE(handler->IsSimpleBannerShowing());
}

TEST_F(AdmobReturnTest, WithinFourSecondsOfARewardReturningShowsNothing) {
    handler->RequestNewRewardedAd();
    Seconds(1.0);
    ASSERT_TRUE(handler->ShowRewardedAd());
    ASSERT_FALSE(sdk->WatchAd("complete"));
    Frames(2);
    ASSERT_FALSE(manager->appopenAfterInit);
    Background();
    engine.SetApplicationPause(false);
    Frames(2);
    EXPECT_FALSE(Showing(AdFormat::AppOpen));
    EXPECT_FALSE(handler->IsSimpleBannerShowing());
}

TEST_F(AdmobReturnTest, FocusChangesDoNothing) {
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    Frames(1);
    EXPECT_TRUE(handler->IsSimpleBannerShowing());
    EXPECT_FALSE(Showing(AdFormat::AppOpen));
}

}  // namespace
}  // namespace admob_test
