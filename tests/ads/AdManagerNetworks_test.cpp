// The ad manager over the handlers: slot 1 falling back to the second network's banner,
// rewards reaching the reward hook, the app-open permission the full-screen ads withhold,
// and the app going to the background and back.

#include "AdManagerTreeFixture.h"

#include <ostream>

namespace admob_test {
namespace {

using fo::sandbox::AdFormat;
using fo::sandbox::FaultMode;
using fo::sandbox::SandboxConfig;

// Full-screen ads stay up until a case closes them.
void StayUp(SandboxConfig& c) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                       AdFormat::AppOpen}) {
        c.Format(fo::sandbox::Network::Gma, f).closeAfter = 0.0;
    }
}

TEST_F(AdManagerTreeTest, SlotOneFallsBackToTheSecondNetworksBannerAndHidingHidesBoth) {
    Build([](fo::sandbox::SandboxConfig& c) {
        c.Format(fo::sandbox::Network::Gma, AdFormat::Banner).fillRate = 0.0;
    });
    InitializePrimary();
    unity->InitUnityAds();
    Seconds(1.0);
    manager->RequestUnityBanner();
    Seconds(1.0);
    ASSERT_TRUE(unity->isBannerLoaded);
    ASSERT_FALSE(banner->isBannerLoaded);

    manager->ShowBannerSimpleAdmob(true);
    Frames(1);
    EXPECT_TRUE(sdk->UnityAds().Banner().IsShowing());
    EXPECT_FALSE(handler->IsSimpleBannerShowing());

    handler->HideAllSimpleBanners();
    Frames(1);
    EXPECT_FALSE(sdk->UnityAds().Banner().IsShowing());
}

// A rewarded sequence through the manager, counting the rewards it grants.
class AdmobRewardTest : public AdManagerTreeTest {
protected:
    int granted = 0;
    VideoRewardType grantedType = VideoRewardType::NONE;

    void BuildLoaded(void (*configure)(SandboxConfig&) = nullptr) {
        Build([configure](SandboxConfig& c) {
            StayUp(c);
            if (configure) {
                configure(c);
            }
        });
        manager->OnRewardGranted.AddListener([this](VideoRewardType type, int) {
            ++granted;
            grantedType = type;
        });
        InitializePrimary();
        handler->RequestNewRewardedAd();
        Seconds(1.0);
        ASSERT_TRUE(handler->IsAnyRewardedAdReady);
        manager->ExecuteSequence_Rewarded(0, VideoRewardType::COINS, 3);
        Frames(3);
        ASSERT_TRUE(Showing(AdFormat::RewardedInterstitial));
    }
};

TEST_F(AdmobRewardTest, ARewardWithholdsTheAppOpenAdForFourSecondsOfRealTime) {
    BuildLoaded();
    engine.SetTimeScale(0.0);  // a paused game: the wait still runs
    ASSERT_FALSE(sdk->WatchAd("complete"));
    Frames(1);  // the SDK raises the reward
    EXPECT_FALSE(manager->appOpenAllowed);
    Frames(1);
    EXPECT_TRUE(log.Contains("ADMOB RewardedInterstitial_HighECPM OnUserEarnedReward: 10"));
    Seconds(0.2);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(grantedType, VideoRewardType::COINS);

    Seconds(3.7);
    EXPECT_FALSE(manager->appOpenAllowed);
    Seconds(0.2);
    EXPECT_TRUE(manager->appOpenAllowed);
}

TEST_F(AdmobRewardTest, ARepeatedRewardCallbackGrantsOnce) {
    BuildLoaded([](SandboxConfig& c) {
        c.Format(fo::sandbox::Network::Gma, AdFormat::RewardedInterstitial).fault =
            FaultMode::Duplicate;
    });
    ASSERT_FALSE(sdk->WatchAd("complete"));
    Seconds(0.5);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(log.Count("OnUserEarnedReward"), 1);
    EXPECT_EQ(log.Count("Rewarded interstitial ad full screen content closed."), 2);
}

TEST_F(AdmobRewardTest, AVideoClosedBeforeTheRewardGrantsNothingAndHoldsTheAppOpenAdAsAnyAd) {
    BuildLoaded();
    ASSERT_FALSE(sdk->WatchAd("skip"));
    Seconds(0.5);
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(log.Contains("OnUserEarnedReward"));
    EXPECT_FALSE(manager->appOpenAllowed) << "the ad covered the screen, paid or not";
    Seconds(3.6);
    EXPECT_TRUE(manager->appOpenAllowed);
    EXPECT_TRUE(log.Contains("Rewarded interstitial ad full screen content closed."));
    // The shown ad is used up: the manager's next request loads a fresh one.
    EXPECT_FALSE(handler->IsAnyRewardedAdReady);
    manager->RequestRewardedVideo();
    EXPECT_TRUE(log.Contains("Destroying rewarded interstitial ad."));
    Seconds(1.0);
    EXPECT_TRUE(handler->IsAnyRewardedAdReady);
}

TEST_F(AdManagerTreeTest, TheManagerGoingWithARewardAndItsWaitsInFlightLeavesNothingBehind) {
    Build(StayUp);
    InitializePrimary();
    handler->RequestNewRewardedAd();
    Seconds(1.0);
    ASSERT_TRUE(handler->ShowRewardedAd());
    ASSERT_FALSE(sdk->WatchAd("complete"));
    Frames(1);  // reward handled: a 4 s wait runs, the manager's hook is queued
    engine.Destroy(root);
    root = nullptr;
    Seconds(5.0);  // nothing queued may reach the gone objects (ASan checks)
    EXPECT_EQ(AdManager::Instance(engine), nullptr);
}

// The game shows slot 1 and the rectangle, then the app goes to the background and back.
class AdmobReturnTest : public AdManagerTreeTest {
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

    Seconds(1.1);  // past 4 s after the close: the next return restores both
    EXPECT_TRUE(manager->appOpenAllowed);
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
    ASSERT_FALSE(manager->appOpenAllowed);
    Background();
    engine.SetApplicationPause(false);
    Frames(2);
    EXPECT_FALSE(Showing(AdFormat::AppOpen));
    EXPECT_FALSE(handler->IsSimpleBannerShowing());
}

// The hold runs from the show to 4 s after the close, however long the ad stays up.
TEST_F(AdmobReturnTest, WhileAFullScreenAdIsUpReturningShowsNoAppOpenAdAndNoBanners) {
    handler->RequestNewInterstitial();
    Seconds(1.0);
    ASSERT_TRUE(handler->ShowInterstitial());
    Seconds(6.0);  // longer than the 4 s hold, the ad still up
    Background();
    engine.SetApplicationPause(false);
    Frames(2);
    EXPECT_FALSE(log.Contains("Showing app open ad."));
    EXPECT_FALSE(handler->IsSimpleBannerShowing());
    EXPECT_FALSE(handler->IsBannerRectShowing());

    ASSERT_FALSE(sdk->CloseAd());
    Frames(2);  // the close is handled
    Seconds(3.8);
    EXPECT_FALSE(manager->appOpenAllowed) << "4 s from the close, not the show";
    Seconds(0.3);
    EXPECT_TRUE(manager->appOpenAllowed);
}

// On Android the ad itself pauses the app; its close resumes it, right inside the hold.
TEST_F(AdManagerTreeTest, AnAndroidPauseForAFullScreenAdBringsNoAppOpenAdOnItsClose) {
    Build([](SandboxConfig& c) {
        StayUp(c);
        c.fullScreenPausesApp = true;
    });
    InitializePrimary();
    manager->ShowBanner();
    ASSERT_TRUE(handler->IsSimpleBannerShowing());
    handler->RequestNewInterstitial();
    Seconds(1.0);
    ASSERT_TRUE(handler->ShowInterstitial());
    Frames(1);
    EXPECT_TRUE(engine.applicationPaused());
    EXPECT_FALSE(handler->IsSimpleBannerShowing());
    ASSERT_FALSE(sdk->CloseAd());
    Frames(3);
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_FALSE(log.Contains("Showing app open ad."));
    EXPECT_FALSE(Showing(AdFormat::AppOpen));
    EXPECT_FALSE(handler->IsSimpleBannerShowing());
}

// A second sequence while the first one's ad is up hands nothing to either SDK.
TEST_F(AdManagerTreeTest, ASecondSequenceWhileAFullScreenAdIsUpDoesNothing) {
    Build(StayUp);
    InitializePrimary();
    unity->InitUnityAds();
    handler->RequestNewInterstitial();
    Seconds(2.0);
    ASSERT_TRUE(unity->isInterstitialLoaded);
    manager->ExecuteSequence_Interstitial(0);
    Frames(3);
    ASSERT_TRUE(Showing(AdFormat::Interstitial));
    manager->ExecuteSequence_Interstitial(0);
    manager->ExecuteSequence_Rewarded(0, VideoRewardType::COINS, 0);
    Frames(6);
    EXPECT_TRUE(unity->isInterstitialLoaded) << "the second network's ad was not handed over";
    for (const std::string& request : sdk->Core().Requests()) {
        EXPECT_FALSE(request.starts_with("unityads show")) << request;
    }
    EXPECT_EQ(log.Count("a full-screen ad is on screen; this interstitial sequence shows nothing"),
              1);
    EXPECT_TRUE(
        log.Contains("a full-screen ad is on screen; this rewarded sequence shows nothing"));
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
