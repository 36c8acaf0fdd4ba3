// Network sequences of the ad manager: the rewarded overlay, the order and timing in which
// networks are asked, the reward hook and the not-available event.

#include "scenes/StartupSceneFixture.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace fo::test {
namespace {

using sandbox::AdFormat;
using sandbox::Network;

constexpr const char* kPrimaryInterstitialAttempt =
    "Showing interstitial ad xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.";

using AdManagerSequenceTest = AdsInMenuFixture;

// ---- rewarded -------------------------------------------------------------------------

class RewardedPrimaryReadyTest : public AdManagerSequenceTest,
                                 public ::testing::WithParamInterface<sandbox::FaultMode> {};

// With the primary ad ready the overlay comes and goes within the call and the ad is shown
// at the end of the frame; its reward is granted once even when the SDK repeats it.
TEST_P(RewardedPrimaryReadyTest, ShowsAtTheEndOfTheFrameAndGrantsOnce) {
    config.Format(Network::Gma, AdFormat::RewardedInterstitial).fault = GetParam();
    BootIntoMenu();
    Listen();
    manager().RequestRewardedVideo();
    ASSERT_TRUE(RunUntilTrue([&] { return admob().IsAnyRewardedAdReady; }));

    manager().ExecuteSequence_Rewarded(0, VideoRewardType::COINS, 3);
    EXPECT_FALSE(OverlayActive());
    EXPECT_FALSE(CloseActive());
    EXPECT_EQ(Showing(), nullptr);
    Frame();
    ASSERT_TRUE(Covering(Network::Gma, AdFormat::RewardedInterstitial));

    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    RunFor(0.05);
    EXPECT_TRUE(grants.empty()) << "the hook waits 0.1 s of real time";
    RunFor(1.0);
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0], std::make_pair(VideoRewardType::COINS, 3));
    EXPECT_EQ(notAvailable, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, RewardedPrimaryReadyTest,
                         ::testing::Values(sandbox::FaultMode::None,
                                           sandbox::FaultMode::Duplicate));

// Primary never ready: the overlay stays about 8 s of real time (the game paused), the
// close button appears just after 7 s, then the sequence still reaches the second network.
TEST_F(AdManagerSequenceTest, RewardedOverlayWaitsEightSecondsThenTriesTheSecondNetwork) {
    PrimaryNeverFills();
    BootIntoMenu();
    Listen();
    engine->SetTimeScale(0.0);

    const double start = Now();
    manager().ExecuteSequence_Rewarded(0, VideoRewardType::EXTRA_TIME, 0);
    EXPECT_TRUE(OverlayActive());
    EXPECT_FALSE(CloseActive());
    double closeShown = -1;
    double overlayGone = -1;
    bool reported = false;
    while (!Covering(Network::UnityAds, AdFormat::Rewarded) && Now() < start + 12.0) {
        Frame();
        if (!reported && sdk->UnityAds().IsPlacementLoaded(unity().rewardedVideoAdId)) {
            unity().OnUnityAdsAdLoaded(
                unity().rewardedVideoAdId);  // see SecondNetworkRewardedLoaded
            reported = true;
        }
        if (closeShown < 0 && CloseActive()) {
            closeShown = Now() - start;
        }
        if (overlayGone < 0 && !OverlayActive()) {
            overlayGone = Now() - start;
            EXPECT_FALSE(CloseActive());
        }
    }
    ASSERT_TRUE(Covering(Network::UnityAds, AdFormat::Rewarded));
    EXPECT_NEAR(closeShown, 7.0, 2 * kStep);
    EXPECT_GT(closeShown, 7.0 - kStep);
    EXPECT_NEAR(overlayGone, 8.0, 2 * kStep);
    // The primary attempt at the end of the next frame, the second network one frame later.
    EXPECT_NEAR(Now() - start - overlayGone, 2 * kStep, 1e-9);
    EXPECT_FALSE(manager().appOpenAllowed) << "a full-screen ad is up";

    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    RunFor(0.5);
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].first, VideoRewardType::EXTRA_TIME);
}

// The player gives up on the overlay's close control: the sequence ends as for no fill, and
// no ad comes up later although the second network holds one.
TEST_F(AdManagerSequenceTest, TheOverlaysCloseControlCancelsThePendingShow) {
    PrimaryNeverFills();
    BootIntoMenu();
    Listen();
    SecondNetworkRewardedLoaded();
    manager().ExecuteSequence_Rewarded(0, VideoRewardType::EXTRA_TIME, 0);
    ASSERT_TRUE(RunUntilTrue([&] { return CloseActive(); }, 7.5));
    ASSERT_TRUE(manager().closeButton->GetComponent<Button>()->Press());
    EXPECT_FALSE(OverlayActive());
    RunFor(3.0);
    EXPECT_FALSE(Showing()) << "no ad after the player gave up";
    EXPECT_EQ(notAvailable, 1);
    EXPECT_TRUE(grants.empty());
    EXPECT_TRUE(unity().isRewardedLoaded) << "the held ad stays for the next request";
    EXPECT_TRUE(log.Contains("the player closed the rewarded ad overlay"));
}

TEST_F(AdManagerSequenceTest, RewardedWithNoNetworkAbleRaisesNotAvailableAndGrantsNothing) {
    PrimaryNeverFills();
    config.Format(sandbox::Network::UnityAds, sandbox::AdFormat::Rewarded).fillRate = 0.0;
    BootIntoMenu();
    Listen();
    manager().ExecuteSequence_Rewarded(0);
    RunFor(8.0 - 2 * kStep);
    EXPECT_TRUE(OverlayActive());
    EXPECT_EQ(notAvailable, 0);
    RunFor(0.25);
    EXPECT_FALSE(OverlayActive());
    EXPECT_EQ(notAvailable, 1);
    RunFor(2.0);
    EXPECT_EQ(notAvailable, 1);
    EXPECT_TRUE(grants.empty());
    EXPECT_EQ(Showing(), nullptr);
}

// Every reload of a second-network placement reports back, so a placement shown once can be
// shown again after its reload.
TEST_F(AdManagerSequenceTest, SecondNetworkReloadsAreReadyAgainAfterAShow) {
    PrimaryNeverFills();
    BootIntoMenu();
    UnityAdsHandler& unity = *manager().unityAdsHandler;
    unity.RequestNewRewardedAd();
    RunFor(3.0);
    EXPECT_TRUE(unity.isRewardedLoaded) << "the reload's load listener marks it ready";
}

TEST_F(AdManagerSequenceTest, RewardedSequenceOutsideTheListShowsNothing) {
    BootIntoMenu();
    Listen();
    manager().ExecuteSequence_Rewarded(4);
    EXPECT_FALSE(OverlayActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "rewarded sequence 4 does not exist"));
    EXPECT_EQ(notAvailable, 1);
    RunFor(9.0);
    EXPECT_EQ(Showing(), nullptr);
    EXPECT_EQ(notAvailable, 1);
}

TEST_F(AdManagerSequenceTest, TheShortCallKeepsThePreparedReward) {
    BootIntoMenu();
    manager().ExecuteSequence_Rewarded(0, VideoRewardType::COINS, 3);
    manager().ExecuteSequence_Rewarded(0);
    EXPECT_EQ(manager().videoRewardType, VideoRewardType::COINS);
    EXPECT_EQ(manager().freeOneTimeWeaponIndex, 3);
}

// A reward callback without a shown rewarded ad of ours (a late repeat) grants nothing.
TEST_F(AdManagerSequenceTest, RewardHookWithoutAShownAdGrantsNothing) {
    BootIntoMenu();
    Listen();
    manager().RewardUser();
    RunFor(0.5);
    EXPECT_TRUE(grants.empty());
}

// ---- interstitial ---------------------------------------------------------------------

TEST_F(AdManagerSequenceTest, InterstitialAsksTheSecondNetworkTwoFramesAfterAFailedPrimary) {
    PrimaryNeverFills();
    BootIntoMenu();
    ASSERT_TRUE(unity().isInterstitialLoaded) << "loaded by the load after initialisation";
    log.Clear();

    manager().ExecuteSequence_Interstitial(0);
    std::int64_t primaryFrame = -1;
    while (!Covering(Network::UnityAds, AdFormat::Interstitial) && Now() < 30.0) {
        Frame();
        if (primaryFrame < 0 && log.Contains(kPrimaryInterstitialAttempt)) {
            primaryFrame = engine->time().frameCount;
        }
    }
    ASSERT_TRUE(Covering(Network::UnityAds, AdFormat::Interstitial));
    ASSERT_GE(primaryFrame, 0);
    EXPECT_EQ(engine->time().frameCount - primaryFrame, 2);
    EXPECT_FALSE(unity().isInterstitialLoaded) << "used up by the show";
}

TEST_F(AdManagerSequenceTest, InterstitialShownByThePrimaryLeavesTheSecondUnasked) {
    BootIntoMenu();
    ASSERT_TRUE(RunUntilTrue([&] { return admob().IsAnyInterstitialAdReady; }));
    ASSERT_TRUE(unity().isInterstitialLoaded);
    manager().ExecuteSequence_Interstitial(0);
    Frame(4);
    EXPECT_TRUE(Covering(Network::Gma, AdFormat::Interstitial));
    EXPECT_TRUE(unity().isInterstitialLoaded);
}

TEST_F(AdManagerSequenceTest, EntriesThatAreNoNetworkAreSkipped) {
    PrimaryNeverFills();
    BootIntoMenu();
    manager().interstitialAdSequences = {{{static_cast<AdNetwork>(7), AdNetwork::UNITY}}};
    manager().ExecuteSequence_Interstitial(0);
    Frame(3);
    EXPECT_TRUE(Covering(Network::UnityAds, AdFormat::Interstitial));
}

TEST_F(AdManagerSequenceTest, InterstitialSequenceOutsideTheListShowsNothing) {
    BootIntoMenu();
    manager().ExecuteSequence_Interstitial(1);
    Frame(6);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "interstitial sequence 1 does not exist"));
    EXPECT_EQ(Showing(), nullptr);
    EXPECT_TRUE(unity().isInterstitialLoaded);
}

// The second network withholds app-open ads on return while its ad is up and for 4 s of
// real time after the ad ended.
TEST_F(AdManagerSequenceTest, SecondNetworkShowWithholdsAppOpenUntilFourSecondsAfterItsEnd) {
    config.Format(Network::UnityAds, AdFormat::Interstitial).closeAfter = 0.0;
    PrimaryNeverFills();
    BootIntoMenu();
    engine->SetTimeScale(0.0);
    ASSERT_TRUE(unity().ShowInterstitialAd());
    EXPECT_FALSE(manager().appOpenAllowed);
    RunFor(6.0);
    EXPECT_FALSE(manager().appOpenAllowed) << "still up";
    ASSERT_FALSE(sdk->CloseAd().has_value());
    ASSERT_TRUE(RunUntilTrue([&] { return !unity().IsFullScreenShowing(); }, 1.0));
    RunFor(4.0 - 2 * kStep);
    EXPECT_FALSE(manager().appOpenAllowed);
    RunFor(3 * kStep);
    EXPECT_TRUE(manager().appOpenAllowed);
}

TEST_F(AdManagerSequenceTest, DestroyedMidSequenceLeavesNothingBehind) {
    PrimaryNeverFills();
    BootIntoMenu();
    Listen();
    SecondNetworkRewardedLoaded();
    manager().ExecuteSequence_Rewarded(0);
    manager().ExecuteSequence_Interstitial(0);
    manager().RequestInterstitialDelayed(1.0f);
    Frame();
    engine->Destroy(&manager().gameObject());
    Frame();
    ASSERT_EQ(AdManager::Instance(*engine), nullptr);
    RunFor(10.0);
    EXPECT_EQ(notAvailable, 0);
    EXPECT_EQ(Showing(), nullptr);
}

}  // namespace
}  // namespace fo::test
