// The second network through the ad manager inside the real start-up scene: rewards, the
// placements, the banner and its position, on the sandbox SDK.

#include "scenes/StartupSceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace fo::test {
namespace {

using sandbox::AdFormat;
using sandbox::Network;
using unityads::BannerPosition;

// The constructor runs before a test body, so PrimaryNeverFills is in force before BootIntoMenu in
// each case built on this fixture. Cases that need other SDK behaviour add it to config, also
// ahead of the boot.
class SecondNetworkTest : public AdsInMenuFixture {
protected:
    SecondNetworkTest() { PrimaryNeverFills(); }
};

// watch is the text handed to WatchAd; fault is put on the rewarded format before the boot.
struct OutcomeCase {
    const char* watch;
    sandbox::FaultMode fault;
};

class SecondNetworkRewardTest : public SecondNetworkTest,
                                public ::testing::WithParamInterface<OutcomeCase> {};

// Watched to the end or skipped, the rewarded placement ends in the reward hook, which
// pays once even when the SDK reports the completion twice.
TEST_P(SecondNetworkRewardTest, RewardedPlacementCompletionGrantsTheReward) {
    config.Format(Network::UnityAds, AdFormat::Rewarded).fault = GetParam().fault;
    // With UNITY as the single entry, sequence 0 has no primary network to try first.
    content.rewardedAdSequences = {{{AdNetwork::UNITY}}};
    BootIntoMenu();
    Listen();
    SecondNetworkRewardedLoaded();
    manager().ExecuteSequence_Rewarded(0, VideoRewardType::XCOINS, 0);
    ASSERT_TRUE(RunUntilTrue([&] { return Covering(Network::UnityAds, AdFormat::Rewarded); }));
    Frame(2);  // the start report comes on a later frame
    EXPECT_TRUE(log.Contains("UNITYADS Rewarded_Android OnAdOpening"));
    // WatchAd returns an optional, and an empty one is what lets the test go on.
    ASSERT_FALSE(sdk->WatchAd(GetParam().watch).has_value());
    // The reward hook waits 0.1 s of real time, so 0.5 s covers the grant and leaves room for a
    // repeated report to show up as a second one.
    RunFor(0.5);
    // This has to stop the test on failure, because the next line reads grants[0].
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].first, VideoRewardType::XCOINS);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SecondNetworkRewardTest,
                         ::testing::Values(OutcomeCase{"complete", sandbox::FaultMode::None},
                                           OutcomeCase{"skip", sandbox::FaultMode::None},
                                           OutcomeCase{"skip", sandbox::FaultMode::Duplicate}),
                         [](const auto& info) {
                             // Test names within a suite must be unique, and two cases share
                             // "skip". The suffix gives complete, skip and skipTwice.
                             return std::string(info.param.watch) +
                                    (info.param.fault == sandbox::FaultMode::Duplicate ? "Twice"
                                                                                       : "");
                         });

TEST_F(SecondNetworkTest, InterstitialCompletionGrantsNothing) {
    BootIntoMenu();
    Listen();
    ASSERT_TRUE(unity().isInterstitialLoaded);
    ASSERT_TRUE(unity().ShowInterstitialAd());
    Frame();
    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    // Longer than the reward hook's 0.1 s delay, so a wrongly started grant would be seen by the
    // checks below.
    RunFor(0.5);
    EXPECT_FALSE(log.Contains("RewardUser"));
    EXPECT_TRUE(grants.empty());
}

TEST_F(SecondNetworkTest, OneLoadServesOneShow) {
    BootIntoMenu();
    SecondNetworkRewardedLoaded();
    EXPECT_TRUE(unity().ShowRewardedAd());
    // No frame runs between the two shows: the first call itself clears the flag, and the second
    // is refused before a reload could report.
    EXPECT_FALSE(unity().isRewardedLoaded);
    EXPECT_FALSE(unity().ShowRewardedAd());
}

// A show before the SDK is up starts the initialisation and reports that nothing showed.
TEST_F(SecondNetworkTest, ShowBeforeInitialisationStartsIt) {
    config.Init(Network::UnityAds).fail = true;
    BootIntoMenu();
    EXPECT_TRUE(log.Contains("Unity Ads initialization failed => error: "));
    EXPECT_TRUE(log.Contains(", message: Initialization failed."));
    ASSERT_FALSE(sdk->UnityAds().IsInitialized());

    // The fault has to be lifted before the shows below, since they are what starts the
    // initialisation again.
    Set("unityads", "init", "fail", "false");
    EXPECT_FALSE(unity().ShowInterstitialAd());
    EXPECT_FALSE(unity().ShowRewardedAd());
    ASSERT_TRUE(RunUntilTrue([&] { return sdk->UnityAds().IsInitialized(); }, 2.0));
    // Being initialised is not enough for a show. The placement must also report its load, and
    // only then does the last call return true.
    ASSERT_TRUE(RunUntilTrue([&] { return unity().isInterstitialLoaded; }, 3.0))
        << "the load after initialisation reports back";
    EXPECT_TRUE(log.Contains("Unity Ads initialization complete."));
    EXPECT_TRUE(log.Contains("Unity Ads Loaded: Interstitial_Android"));
    EXPECT_TRUE(unity().ShowInterstitialAd());
}

TEST_F(SecondNetworkTest, LoadFailureIsLoggedAndClearsTheFlag) {
    // A fill rate of 0 makes the load fail, so the flag stays false and the show is refused.
    config.Format(Network::UnityAds, AdFormat::Interstitial).fillRate = 0.0;
    BootIntoMenu();
    EXPECT_TRUE(log.Contains("Unity Ads Error loading Ad Unit: Interstitial_Android - "));
    EXPECT_FALSE(unity().isInterstitialLoaded);
    EXPECT_FALSE(unity().ShowInterstitialAd());
}

// The show was handed on, so the sequence counts it; the failure only clears the flag.
TEST_F(SecondNetworkTest, ShowFailureIsLoggedAfterTheShowCounted) {
    config.Format(Network::UnityAds, AdFormat::Interstitial).showFailure = true;
    BootIntoMenu();
    ASSERT_TRUE(unity().isInterstitialLoaded);
    EXPECT_TRUE(unity().ShowInterstitialAd());
    // The show has already returned true by now; the SDK's failure is looked for only after two
    // more frames.
    Frame(2);
    EXPECT_TRUE(log.Contains("Unity Ads Error showing Ad Unit Interstitial_Android: "));
    EXPECT_FALSE(unity().isInterstitialLoaded);
}

// One position in its three forms: the settings value, the handler's integer code and the SDK's
// enum.
struct PositionCase {
    BannersPosition position;
    int code;
    BannerPosition sdkPosition;
};

class SecondNetworkBannerPositionTest : public SecondNetworkTest,
                                        public ::testing::WithParamInterface<PositionCase> {};

TEST_P(SecondNetworkBannerPositionTest, SlotOnePositionReachesTheSdk) {
    BootIntoMenu();
    // The setting must be in place before the request, which carries it to the handler and on to
    // the SDK.
    settings().bannerSimplePosition = GetParam().position;
    manager().RequestUnityBanner();
    // Each stage is checked in turn: Bottom becomes code 1, then kBottomCenter in the handler,
    // then the same value on the SDK's banner.
    EXPECT_EQ(unity().bannerPosition, GetParam().code);
    EXPECT_EQ(unity().adpos, GetParam().sdkPosition);
    EXPECT_EQ(sdk->UnityAds().Banner().Position(), GetParam().sdkPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SecondNetworkBannerPositionTest,
    ::testing::Values(PositionCase{BannersPosition::Bottom, 1, BannerPosition::kBottomCenter},
                      PositionCase{BannersPosition::Top, 2, BannerPosition::kTopCenter},
                      PositionCase{BannersPosition::BottomLeft, 3, BannerPosition::kBottomLeft},
                      PositionCase{BannersPosition::BottomRight, 4, BannerPosition::kBottomRight},
                      PositionCase{BannersPosition::TopLeft, 5, BannerPosition::kTopLeft},
                      PositionCase{BannersPosition::TopRight, 6, BannerPosition::kTopRight}));

TEST_F(SecondNetworkTest, APositionOutsideTheListKeepsThePreviousOne) {
    BootIntoMenu();
    settings().bannerSimplePosition = BannersPosition::Top;
    manager().RequestUnityBanner();
    // 42 matches none of the six known positions. The first request stored code 2 for Top, so 2
    // and kTopCenter must remain.
    settings().bannerSimplePosition = static_cast<BannersPosition>(42);
    manager().RequestUnityBanner();
    EXPECT_EQ(unity().bannerPosition, 2) << "the manager returns the code stored last";
    EXPECT_EQ(sdk->UnityAds().Banner().Position(), BannerPosition::kTopCenter);

    // Codes run from 1 to 6, so 0 and 7 are the nearest values outside. A refused translation
    // returns false and must leave the output argument as it was.
    BannerPosition kept = BannerPosition::kTopRight;
    EXPECT_FALSE(UnityAdsHandler::TranslatePosition(0, kept));
    EXPECT_FALSE(UnityAdsHandler::TranslatePosition(7, kept));
    EXPECT_EQ(kept, BannerPosition::kTopRight);
}

TEST_F(SecondNetworkTest, BannerLoadsShowsAndHides) {
    BootIntoMenu();
    manager().RequestUnityBanner();
    ASSERT_TRUE(RunUntilTrue([&] { return unity().isBannerLoaded; }));
    EXPECT_TRUE(log.Contains("UnityAds Banner loaded!"));
    EXPECT_FALSE(manager().IsBannerShowing(BannerSlot::Unity)) << "loaded hidden";

    // Loading and showing are separate steps. The manager answers true straight after this call,
    // while the handler's flag and log line are checked two frames later.
    manager().ShowBannerUnity(true);
    EXPECT_TRUE(manager().IsBannerShowing(BannerSlot::Unity));
    Frame(2);
    EXPECT_TRUE(unity().isBannerShowing);
    EXPECT_TRUE(log.Contains("UnityAds Banner Showing!"));

    manager().ShowBannerUnity(false);
    // On hiding, both flags drop within the call; the log line is given two frames.
    EXPECT_FALSE(unity().isBannerShowing);
    EXPECT_FALSE(manager().IsBannerShowing(BannerSlot::Unity));
    Frame(2);
    EXPECT_TRUE(log.Contains("UnityAds Banner Hiding!"));
    EXPECT_TRUE(sdk->UnityAds().Banner().IsLoaded()) << "hidden, not destroyed";
}

TEST_F(SecondNetworkTest, BannerErrorIsLogged) {
    config.Format(Network::UnityAds, AdFormat::Banner).fillRate = 0.0;
    BootIntoMenu();
    manager().RequestUnityBanner();
    RunFor(2.0);
    EXPECT_TRUE(log.Contains("UnityAds Banner Error: "));
    EXPECT_FALSE(unity().isBannerLoaded);
}

// Listener and banner calls still queued for a handler that has gone are dropped.
TEST_F(SecondNetworkTest, DestroyedHandlerReceivesNothing) {
    BootIntoMenu();
    manager().RequestUnityBanner();
    // Leaves a banner load and a running interstitial behind, so the SDK still has reports to
    // deliver once the handler is destroyed.
    ASSERT_TRUE(unity().ShowInterstitialAd());
    engine->Destroy(&unity().gameObject());
    Frame();
    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    RunFor(6.0);
    EXPECT_FALSE(log.Contains("UnityAds Banner loaded!"));
    // The manager's reference to the destroyed handler must read as null, not as a stale pointer.
    EXPECT_EQ(manager().unityAdsHandler.Get(), nullptr);
}

}  // namespace
}  // namespace fo::test
