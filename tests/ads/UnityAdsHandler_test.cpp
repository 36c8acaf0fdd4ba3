// The second network's handler alone on its sandbox SDK: the ids it takes from the settings
// it is handed, the news it raises (rewards, the app-open ad withheld and allowed again)
// and the banner position it is given.

#include "ads/UnityAdsHandler.h"
#include "AdmobFixture.h"
#include "platform/sdk/unityads/UnityAds.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace admob_test {
namespace {

using fo::RuntimePlatform;
using fo::sandbox::AdFormat;
using fo::sandbox::FaultMode;
using fo::sandbox::Network;
using fo::sandbox::SandboxConfig;
using fo::unityads::BannerPosition;

// Builds the handler without an ad manager around it. The subscriptions in news_ turn what the
// handler raises into the inherited appOpenAllowed flag and rewardsEarned count, so a test reads
// plain values instead of waiting for events.
class UnityAdsHandlerTest : public AdmobTest {
protected:
    UnityAdsHandler* unity = nullptr;

    void BuildTree(bool /*testAds*/) override {
        root = engine.CreateObject("UnityAdsHandler");
        unity = root->AddComponent<UnityAdsHandler>();
        settings = engine.CreateObject("AdSettings")->AddComponent<AdSettings>();
        settingsRoot_ = &settings->gameObject();
        FillSettings();
        // Subscribed before Initialize and InitUnityAds, so that news raised during either call is
        // already counted. The settings are filled earlier still, since Initialize is handed them.
        news_.push_back(unity->appOpenWithheld.Subscribe([this] { appOpenAllowed = false; }));
        news_.push_back(unity->appOpenAllowed.Subscribe([this] { appOpenAllowed = true; }));
        news_.push_back(unity->rewardEarned.Subscribe([this] { ++rewardsEarned; }));
        unity->Initialize(settings);
        unity->InitUnityAds();  // as the ad manager does once consent allows
        Frames(1);
    }

    void TearDown() override {
        // The callbacks capture this fixture, so the subscriptions go before the base teardown
        // starts to take the tree apart.
        news_.clear();
        AdmobTest::TearDown();
    }

    // Up and holding both full-screen placements.
    void BuildLoaded(std::function<void(SandboxConfig&)> configure = nullptr) {
        Build(std::move(configure));
        Seconds(1.0);  // initialisation, then the interstitial load it asks for
        // The rewarded placement has to be asked for, while the interstitial load follows from
        // initialisation. Each gets a simulated second to arrive.
        unity->RequestNewRewardedAd();
        Seconds(1.0);
        ASSERT_TRUE(unity->isInterstitialLoaded);
        ASSERT_TRUE(unity->isRewardedLoaded);
    }

private:
    std::vector<fo::Subscription> news_;
};

struct IdCase {
    const char* label;
    RuntimePlatform platform;
    // The order has to match the vector the test builds from appId, bannerAdID, interstitialAdId
    // and rewardedVideoAdId, as the two are compared element by element.
    std::vector<std::string> ids;  // app, banner, interstitial, rewarded

    friend void PrintTo(const IdCase& c, std::ostream* os) { *os << c.label; }
};

class UnityIdsTest : public UnityAdsHandlerTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(UnityIdsTest, IdsComeFromTheHandedSettingsOfTheRunningPlatform) {
    Build(nullptr, false, GetParam().platform);
    EXPECT_EQ((std::vector<std::string>{unity->appId, unity->bannerAdID, unity->interstitialAdId,
                                        unity->rewardedVideoAdId}),
              GetParam().ids);
}

// The label becomes the suffix of the test name, so it has to be unique and free of spaces and
// punctuation, as googletest demands.
INSTANTIATE_TEST_SUITE_P(
    Platforms, UnityIdsTest,
    ::testing::Values(IdCase{"Android",
                             RuntimePlatform::Android,
                             {"1234567", "Banner_Android", "Interstitial_Android",
                              "Rewarded_Android"}},
                      IdCase{"IOS",
                             RuntimePlatform::IPhonePlayer,
                             {"7654321", "Banner_iOS", "Interstitial_iOS", "Rewarded_iOS"}},
                      IdCase{"Other", RuntimePlatform::Other, {"", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(UnityAdsHandlerTest, WithoutSettingsNoIdsAreTakenAndTheGapIsLogged) {
    Build();
    // A value planted after the normal build shows whether Initialize(nullptr) writes to the ids:
    // it has to log and leave "kept" alone.
    unity->appId = "kept";
    unity->Initialize(nullptr);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "UNITYADS UnityAdsHandler: no AdSettings"));
    EXPECT_EQ(unity->appId, "kept");
}

struct RewardCase {
    const char* watch;
    FaultMode fault;
    int earned;  // each completion report is news; the ad manager pays once per shown ad
};

class UnityRewardNewsTest : public UnityAdsHandlerTest,
                            public ::testing::WithParamInterface<RewardCase> {};

// A skipped ad counts like a completed one here, and the Duplicate fault turns a single viewing
// into two reports and so two rewards. Filtering repeats is not the handler's job.
TEST_P(UnityRewardNewsTest, EveryRewardedCompletionReportRaisesRewardEarned) {
    const FaultMode fault = GetParam().fault;
    BuildLoaded([fault](SandboxConfig& c) {
        c.Format(Network::UnityAds, AdFormat::Rewarded).fault = fault;
    });
    ASSERT_TRUE(unity->ShowRewardedAd());
    Frames(2);
    // An empty result means the sandbox accepted the action; a value would be its refusal.
    ASSERT_FALSE(sdk->WatchAd(GetParam().watch).has_value());
    Seconds(0.5);
    EXPECT_EQ(rewardsEarned, GetParam().earned);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, UnityRewardNewsTest,
                         ::testing::Values(RewardCase{"complete", FaultMode::None, 1},
                                           RewardCase{"skip", FaultMode::None, 1},
                                           RewardCase{"complete", FaultMode::Duplicate, 2}),
                         [](const auto& info) {
                             // Two cases share the word "complete", so the duplicate one gets
                             // "Twice" added; googletest rejects repeated names.
                             return std::string(info.param.watch) +
                                    (info.param.fault == FaultMode::Duplicate ? "Twice" : "");
                         });

// The same completion as in the reward test, but from the interstitial placement, so the handler
// has to tell the placements apart before it raises rewardEarned.
TEST_F(UnityAdsHandlerTest, AnInterstitialCompletionEarnsNothing) {
    BuildLoaded();
    ASSERT_TRUE(unity->ShowInterstitialAd());
    Frames(2);
    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    Seconds(0.5);
    EXPECT_EQ(rewardsEarned, 0);
}

TEST_F(UnityAdsHandlerTest, AShownPlacementWithholdsTheAppOpenAdUntilFourSecondsAfterItsEnd) {
    BuildLoaded([](SandboxConfig& c) {
        // With closeAfter at 0 the ad is still up after the 6 seconds below, so CloseAd decides
        // when it ends.
        c.Format(Network::UnityAds, AdFormat::Interstitial).closeAfter = 0.0;
    });
    engine.SetTimeScale(0.0);  // a paused game: the wait still runs
    ASSERT_TRUE(unity->ShowInterstitialAd());
    EXPECT_FALSE(appOpenAllowed);
    Seconds(6.0);
    EXPECT_FALSE(appOpenAllowed) << "still up";
    ASSERT_FALSE(sdk->CloseAd());
    Frames(3);  // the completion is handled
    EXPECT_FALSE(unity->IsFullScreenShowing());
    // The three frames plus 3.8 s have to fall short of the four-second wait. The next 0.2 s
    // brings the time since the completion to 4 s, and the news has to have come by then.
    Seconds(3.8);
    EXPECT_FALSE(appOpenAllowed);
    Seconds(0.2);
    EXPECT_TRUE(appOpenAllowed);
}

TEST_F(UnityAdsHandlerTest, ARefusedShowRaisesNothing) {
    Build([](SandboxConfig& c) {
        // A fill rate of 0 leaves the interstitial load without an ad, so the show is refused and
        // the app-open ad must not be left withheld.
        c.Format(Network::UnityAds, AdFormat::Interstitial).fillRate = 0.0;
    });
    Seconds(1.0);
    EXPECT_FALSE(unity->ShowInterstitialAd());
    EXPECT_TRUE(appOpenAllowed);
}

TEST_F(UnityAdsHandlerTest, TheBannerTakesThePositionCodeItIsGiven) {
    Build();
    Seconds(1.0);
    unity->RequestNewBanner(5);
    // The raw code 5 is kept in bannerPosition, translated to kTopLeft in adpos and passed on to
    // the SDK banner. Code 42 has no translation, so adpos and the SDK banner both stay at
    // kTopLeft.
    EXPECT_EQ(unity->bannerPosition, 5);
    EXPECT_EQ(unity->adpos, BannerPosition::kTopLeft);
    EXPECT_EQ(sdk->UnityAds().Banner().Position(), BannerPosition::kTopLeft);
    unity->RequestNewBanner(42);  // not a position: the last one stays
    EXPECT_EQ(unity->adpos, BannerPosition::kTopLeft);
    EXPECT_EQ(sdk->UnityAds().Banner().Position(), BannerPosition::kTopLeft);
}

}  // namespace
}  // namespace admob_test
