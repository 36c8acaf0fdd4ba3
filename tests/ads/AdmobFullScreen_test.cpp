// Full-screen ads: interstitial consumption, the rewarded interstitial's fallback to the
// plain rewarded ad, rewards and the 4 s app-open suppression, callbacks raised off the main
// thread, and components that go while their callbacks are in flight.

#include "AdmobFixture.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/sdk/gma/FullScreenAds.h"
#include "platform/sdk/gma/GmaSdk.h"

namespace admob_test {
namespace {

using fo::LogLevel;
using fo::sandbox::AdFormat;
using fo::sandbox::FaultMode;
using fo::sandbox::SandboxConfig;
using fo::sandbox::WatchOutcome;

// Full-screen ads stay up until a case closes them.
void StayUp(SandboxConfig& c) {
    // Rewarded is in this list because the fallback cases show the plain rewarded ad and check
    // that it is up. A closeAfter of zero disables the timed close.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                       AdFormat::AppOpen}) {
        c.Format(fo::sandbox::Network::Gma, f).closeAfter = 0.0;
    }
}

TEST_F(AdmobTest, AShownInterstitialStaysConsumedAndTheNextRequestLoadsAFreshAd) {
    Build(StayUp);
    InitializePrimary();
    // InitializePrimary passes false for both full-screen requests, so no interstitial is loading
    // until this call.
    handler->RequestNewInterstitial();
    Seconds(1.0);
    ASSERT_TRUE(handler->IsAnyInterstitialAdReady);
    EXPECT_TRUE(log.Contains("ADMOB Interstitial_HighECPM: Loaded"));
    EXPECT_TRUE(log.Contains("Interstitital ad loaded"));
    EXPECT_TRUE(log.Contains("Interstitial ad loaded with response : Response ID: sandbox-gma-"));

    EXPECT_TRUE(handler->ShowInterstitial());
    // The flag falls and the app-open permission goes inside the show call itself, before a frame
    // has run. Code later in the same frame already sees both.
    EXPECT_FALSE(handler->IsAnyInterstitialAdReady);
    EXPECT_FALSE(appOpenAllowed);
    EXPECT_TRUE(Showing(AdFormat::Interstitial));
    Frames(2);
    EXPECT_TRUE(log.Contains("Interstitial ad full screen content opened."));
    EXPECT_TRUE(log.Contains("Interstitial ad recorded an impression."));
    EXPECT_TRUE(log.Contains("Interstitial ad paid 25000 USD."));
    EXPECT_FALSE(handler->IsAnyInterstitialAdReady);

    // Asking the component directly bypasses the handler's flag and shows that the component too
    // refuses a used ad. The call through the handler below stops at the flag.
    EXPECT_FALSE(interstitial->ShowAd());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Interstitial ad is not ready yet."));
    EXPECT_FALSE(handler->ShowInterstitial());  // the flag is down: not even asked

    ASSERT_FALSE(sdk->CloseAd());
    Frames(2);
    EXPECT_TRUE(log.Contains("Interstitial ad full screen content closed."));
    // Closing an app-open ad starts the next load; closing an interstitial does not. The used ad
    // stays held until the next request destroys it.
    EXPECT_EQ(log.Count("Interstitial ad loaded with response : "), 1);  // no reload on close
    handler->RequestNewInterstitial();
    EXPECT_TRUE(log.Contains("Destroying interstitial ad."));
    Seconds(1.0);
    EXPECT_TRUE(handler->IsAnyInterstitialAdReady);
    EXPECT_EQ(log.Count("Interstitial ad loaded with response : "), 2);
}

TEST_F(AdmobTest, ARequestWhileAnInterstitialIsReadyLoadsNothing) {
    Build();
    InitializePrimary();
    handler->RequestNewInterstitial();
    Seconds(1.0);
    // The ready flag makes the handler drop this request. The second that follows would be long
    // enough for a 0.5 s load to finish and raise the count to 2.
    handler->RequestNewInterstitial();
    Seconds(1.0);
    EXPECT_EQ(log.Count("Interstitial ad loaded with response : "), 1);
}

TEST_F(AdmobTest, InterstitialLoadErrorIsLoggedAndLeavesNothingReady) {
    Build([](SandboxConfig& c) {
        c.Format(fo::sandbox::Network::Gma, AdFormat::Interstitial).fillRate = 0.0;
    });
    InitializePrimary();
    handler->RequestNewInterstitial();
    Seconds(1.0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Interstitial ad failed to load an ad with error : Code: 2"));
    EXPECT_FALSE(handler->IsAnyInterstitialAdReady);
    EXPECT_EQ(interstitial->interstitialAd, nullptr);
    EXPECT_FALSE(handler->ShowInterstitial());
}

TEST_F(AdmobTest, InterstitialLoadWithNeitherAdNorErrorClearsTheFlag) {
    Build([](SandboxConfig& c) {
        c.Format(fo::sandbox::Network::Gma, AdFormat::Interstitial).fault = FaultMode::Neither;
    });
    InitializePrimary();
    // No load has succeeded, so the flag would be down anyway. Raising it by hand makes the final
    // check prove that the callback cleared it.
    handler->IsAnyInterstitialAdReady = true;
    // The request goes to the component because the handler turns requests down while the flag is
    // up.
    interstitial->RequestNewAd();
    Seconds(1.0);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Unexpected error: Interstitial load event fired with null ad and null error."));
    EXPECT_FALSE(handler->IsAnyInterstitialAdReady);
}

TEST_F(AdmobTest, AnInterstitialThatFailsToOpenClearsTheFlag) {
    Build([](SandboxConfig& c) {
        c.Format(fo::sandbox::Network::Gma, AdFormat::Interstitial).showFailure = true;
    });
    InitializePrimary();
    handler->RequestNewInterstitial();
    Seconds(1.0);
    ASSERT_TRUE(handler->IsAnyInterstitialAdReady);
    // The handler's own show would lower the flag at once. Going through the component leaves it
    // up, so the failure event must be what clears it. True here means the ad was handed over, not
    // that it opened.
    EXPECT_TRUE(interstitial->ShowAd());  // handed to the SDK, which then fails it
    Frames(2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Interstitial ad failed to open full screen content with error : Code: 5"));
    EXPECT_FALSE(handler->IsAnyInterstitialAdReady);
    EXPECT_FALSE(Showing(AdFormat::Interstitial));
}

// How the rewarded interstitial's load fails, and how often the handler hears of it.
struct FallbackCase {
    const char* label;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*configure)(SandboxConfig&);
    const char* errorLine;
    // The number of plain rewarded requests one failed load leads to: 1 for a load error, 2 when
    // the callback brings neither ad nor error.
    int failureReports;

    friend void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.label; }
};

class AdmobRewardedFallbackTest : public AdmobTest,
                                  public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(AdmobRewardedFallbackTest, AFailedRewardedInterstitialLoadsThePlainRewardedAd) {
    const FallbackCase& c = GetParam();
    Build([&c](SandboxConfig& config) {
        StayUp(config);
        c.configure(config);
    });
    InitializePrimary();
    handler->RequestNewRewardedAd();
    // The rewarded interstitial fails at 0.5 s and the plain load started then needs until about
    // 1.0 s. At 0.6 s the failure is logged and nothing is ready yet.
    Seconds(0.6);  // the load has ended, the plain ones have just started
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.errorLine));
    // This line appears once in both cases, even when the failure is reported twice, so it cannot
    // tell them apart; the request count below does.
    EXPECT_EQ(log.Count("ADMOB RewardedInterstitial_HighECPM not loaded"), 1);
    EXPECT_FALSE(handler->IsAnyRewardedAdReady);

    Seconds(1.0);
    // One plain request per failure report; a second one finds nothing loaded to destroy,
    // and only the request made last is answered.
    const auto& requests = sdk->Core().Requests();
    // std::count compares whole entries, so requests for the rewarded interstitial do not match.
    // The id is the Android one from the fixture's settings, as Build defaults to that platform.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "gma load rewarded android-rewarded"),
              c.failureReports);
    EXPECT_EQ(log.Count("Rewarded ad loaded with response : "), 1);
    EXPECT_FALSE(log.Contains("Destroying rewarded ad."));
    EXPECT_TRUE(log.Contains("ADMOB Rewarded_HighECPM Loaded"));
    EXPECT_TRUE(handler->IsAnyRewardedAdReady);
    EXPECT_TRUE(rewarded->IsAdAvailable());

    // No rewarded interstitial is held, so the handler moves on to the plain ad.
    EXPECT_TRUE(handler->ShowRewardedAd());
    EXPECT_TRUE(log.Contains("Showing rewarded ad."));
    EXPECT_TRUE(Showing(AdFormat::Rewarded));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AdmobRewardedFallbackTest,
    ::testing::Values(
        FallbackCase{
            "LoadError",
            [](SandboxConfig& c) {
                c.Format(fo::sandbox::Network::Gma, AdFormat::RewardedInterstitial).fillRate = 0.0;
            },
            "Rewarded interstitial ad failed to load an ad with error : Code: 2", 1},
        FallbackCase{"NeitherAdNorError",
                     [](SandboxConfig& c) {
                         c.Format(fo::sandbox::Network::Gma, AdFormat::RewardedInterstitial).fault =
                             FaultMode::Neither;
                     },
                     "Unexpected error: Rewarded interstitial load event fired with null ad "
                     "and null error.",
                     2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdmobTest, ALoadedRewardedInterstitialIsReadyAndTheFirstChoice) {
    Build(StayUp);
    InitializePrimary();
    handler->RequestNewRewardedAd();
    Seconds(1.0);
    EXPECT_TRUE(handler->IsAnyRewardedAdReady);
    // A single load logs this line twice, so a count of 2 does not mean two loads. The "loaded
    // with response" line is the one to count for that.
    EXPECT_EQ(log.Count("ADMOB RewardedInterstitial_HighECPM loaded"), 2);
    EXPECT_TRUE(log.Contains("Rewarded interstitial ad loaded with response : Response ID:"));
    // The plain ad is requested on a failure report and not in parallel, so a successful first
    // choice leaves it empty.
    EXPECT_EQ(rewarded->rewardedAd, nullptr);  // the plain ad is never asked for

    EXPECT_TRUE(handler->ShowRewardedAd());
    EXPECT_TRUE(Showing(AdFormat::RewardedInterstitial));
    EXPECT_FALSE(rewardedInterstitial->ShowAd());  // the same ad cannot show twice
}

// One way the SDK reports the reward: normally, or with Duplicate, where the report is repeated.
// The expectations are the same for both rows.
struct RewardNewsCase {
    const char* label;
    FaultMode fault;
};

class AdmobRewardNewsTest : public AdmobTest,
                            public ::testing::WithParamInterface<RewardNewsCase> {};

// The owner hears of a reward once per shown ad, however often the SDK reports it, and of
// the app-open permission going and, 4 s of real time later, coming back.
TEST_P(AdmobRewardNewsTest, ARewardedInterstitialReportsItsRewardOnceAndTheAppOpenWindow) {
    const FaultMode fault = GetParam().fault;
    Build([fault](SandboxConfig& c) {
        StayUp(c);
        c.Format(fo::sandbox::Network::Gma, AdFormat::RewardedInterstitial).fault = fault;
    });
    InitializePrimary();
    handler->RequestNewRewardedAd();
    Seconds(1.0);
    ASSERT_TRUE(handler->ShowRewardedAd());
    EXPECT_FALSE(appOpenAllowed) << "withheld from the show on";
    // Scaled time stands still from here on, as in a paused game. A hold counted in scaled time
    // would not end, and the last permission check would fail.
    engine.SetTimeScale(0.0);
    ASSERT_FALSE(sdk->WatchAd("complete"));
    Frames(1);
    EXPECT_FALSE(appOpenAllowed);
    Seconds(0.5);
    EXPECT_EQ(rewardsEarned, 1);
    // One frame, 0.5 s and 3.3 s make about 3.82 s since the ad was watched, just short of 4 s.
    // The 0.3 s below bring it to about 4.12 s, just past it.
    Seconds(3.3);
    EXPECT_FALSE(appOpenAllowed);
    Seconds(0.3);
    EXPECT_TRUE(appOpenAllowed);
    // Counted again at the end, so a repeated report that arrived late would be caught too.
    EXPECT_EQ(rewardsEarned, 1);
}

INSTANTIATE_TEST_SUITE_P(Reports, AdmobRewardNewsTest,
                         ::testing::Values(RewardNewsCase{"Once", FaultMode::None},
                                           RewardNewsCase{"Twice", FaultMode::Duplicate}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdmobTest, ThePlainRewardedAdLogsItsRewardAndWithholdsTheAppOpenAd) {
    Build([](SandboxConfig& c) {
        StayUp(c);
        c.Format(fo::sandbox::Network::Gma, AdFormat::RewardedInterstitial).fillRate = 0.0;
    });
    InitializePrimary();
    handler->RequestNewRewardedAd();
    // The two loads run one after the other: the first fails at 0.5 s and the plain one answers at
    // about 1.0 s.
    Seconds(2.0);
    ASSERT_TRUE(handler->ShowRewardedAd());
    ASSERT_FALSE(sdk->WatchAd("complete"));
    Frames(1);
    EXPECT_FALSE(appOpenAllowed);
    EXPECT_TRUE(log.Contains("Rewarded ad granted a reward: 10 coins"));
    // The reward is handled in the first frame, while the close needs these further ones.
    Frames(2);
    EXPECT_TRUE(log.Contains("Rewarded ad full screen content closed."));
    EXPECT_EQ(rewardsEarned, 1);
    Seconds(4.0);
    EXPECT_TRUE(appOpenAllowed);
}

// A used ad can never open again: holding it (and its ready flag) would stop every later
// rewarded request of the session.
TEST_F(AdmobTest, ARewardedInterstitialThatFailsToOpenIsReleasedAndTheNextRequestLoadsAnew) {
    Build([](SandboxConfig& c) {
        StayUp(c);
        c.Format(fo::sandbox::Network::Gma, AdFormat::RewardedInterstitial).showFailure = true;
    });
    InitializePrimary();
    handler->RequestNewRewardedAd();
    Seconds(1.0);
    ASSERT_TRUE(handler->IsAnyRewardedAdReady);
    ASSERT_TRUE(handler->ShowRewardedAd());
    // The show call withholds the permission before the SDK has tried to open the ad, so a failed
    // open has to give it back.
    EXPECT_FALSE(appOpenAllowed);
    Frames(2);
    EXPECT_TRUE(log.Contains("Rewarded interstitial ad failed to open full screen content"));
    EXPECT_EQ(rewardedInterstitial->rewardedInterstitialAd, nullptr);
    EXPECT_FALSE(handler->IsAnyRewardedAdReady);
    // The permission is back within two frames. The 4 s wait belongs to a close and does not apply
    // to an ad that did not open.
    EXPECT_TRUE(appOpenAllowed) << "nothing covered the screen";

    // The sandbox reads its settings live, so the second ad can open. The count of 2 below is the
    // failed ad's load and this new one.
    Gma(AdFormat::RewardedInterstitial).showFailure = false;
    handler->RequestNewRewardedAd();
    Seconds(1.0);
    EXPECT_EQ(log.Count("Rewarded interstitial ad loaded with response : "), 2);
    ASSERT_TRUE(handler->IsAnyRewardedAdReady);
    EXPECT_TRUE(handler->ShowRewardedAd());
    EXPECT_TRUE(Showing(AdFormat::RewardedInterstitial));
}

// The app-open hold lasts from the show to 4 s of real time after the close.
TEST_F(AdmobTest, TheAppOpenHoldCountsFromTheClose) {
    Build(StayUp);
    InitializePrimary();
    handler->RequestNewInterstitial();
    Seconds(1.0);
    ASSERT_TRUE(handler->ShowInterstitial());
    // Ten seconds exceed the 4 s hold by far, so a hold counted from the show would have ended
    // here.
    Seconds(10.0);
    EXPECT_FALSE(appOpenAllowed) << "the ad is still up";
    ASSERT_FALSE(sdk->CloseAd());
    Frames(2);
    // With the two frames above this is about 3.83 s after the close; the next step passes 4 s at
    // about 4.13 s.
    Seconds(3.8);
    EXPECT_FALSE(appOpenAllowed);
    Seconds(0.3);
    EXPECT_TRUE(appOpenAllowed);
}

// A load replaced by a newer one answers late: its failure must not clear the newer ad's
// flag (nor ask for the fallback), and its fill must not replace the newer ad.
TEST_F(AdmobTest, TheLateAnswerOfAReplacedRewardedLoadIsIgnored) {
    Build(StayUp);
    InitializePrimary();
    Gma(AdFormat::RewardedInterstitial).latency = 2.0;
    handler->RequestNewRewardedAd();  // the slow load, soon replaced
    // The two requests get different latencies, so they answer in reverse order: the second after
    // 0.2 s, the first after 2 s. The handler accepts the second because nothing is ready yet.
    Gma(AdFormat::RewardedInterstitial).latency = 0.2;
    handler->RequestNewRewardedAd();
    Seconds(0.5);
    ASSERT_TRUE(handler->IsAnyRewardedAdReady);
    const auto held = rewardedInterstitial->rewardedInterstitialAd;
    ASSERT_NE(held, nullptr);
    Gma(AdFormat::RewardedInterstitial).fillRate = 0.0;  // the slow load fails
    // This brings the total to 2.5 s, past the slow load's answer at 2 s. Handled as current, that
    // failure would lower the flag and request the plain ad as well.
    Seconds(2.0);
    EXPECT_TRUE(handler->IsAnyRewardedAdReady);
    EXPECT_EQ(rewardedInterstitial->rewardedInterstitialAd, held);
    // The handler writes this line on a failure report, so its absence shows the stale failure was
    // stopped in the component.
    EXPECT_FALSE(log.Contains("ADMOB RewardedInterstitial_HighECPM not loaded"));
    EXPECT_TRUE(log.Contains("the answer of a replaced load is ignored"));
    EXPECT_TRUE(handler->ShowRewardedAd());
}

TEST_F(AdmobTest, TheLateFillOfAReplacedInterstitialLoadKeepsTheNewerAd) {
    Build(StayUp);
    InitializePrimary();
    Gma(AdFormat::Interstitial).latency = 2.0;
    handler->RequestNewInterstitial();
    Gma(AdFormat::Interstitial).latency = 0.2;
    interstitial->RequestNewAd();  // replaces the slow load
    Seconds(0.5);
    ASSERT_TRUE(handler->IsAnyInterstitialAdReady);
    const auto held = interstitial->interstitialAd;
    ASSERT_NE(held, nullptr);
    Seconds(2.0);
    EXPECT_EQ(interstitial->interstitialAd, held);
    // The late fill did bring an ad, but it was turned away before the loaded line, so just the
    // newer load is counted.
    EXPECT_EQ(log.Count("Interstitial ad loaded with response : "), 1);
    EXPECT_TRUE(log.Contains("the answer of a replaced load is ignored"));
}

TEST_F(AdmobTest, CallbacksRaisedOffTheMainThreadReachTheComponentsThroughTheDispatcher) {
    Build();
    InitializePrimary();
    // Switched off after initialisation, so the start-up events still came on the main thread and
    // just the interstitial's callbacks take the other route.
    sdk->Gma().SetRaiseAdEventsOnMainThread(false);
    handler->RequestNewInterstitial();
    Seconds(1.0);
    // The worker runs in its own time, not on the deterministic clock, so advancing seconds does
    // not guarantee it has finished. Waiting first and running frames afterwards lets the
    // dispatcher deliver what the worker queued.
    sdk->WaitIdle();  // the worker has run the load callback
    Frames(2);
    EXPECT_TRUE(handler->IsAnyInterstitialAdReady);
    EXPECT_NE(interstitial->interstitialAd, nullptr);
    EXPECT_TRUE(handler->ShowInterstitial());
}

TEST_F(AdmobTest, ComponentsThatGoWhileTheirLoadsRunAreNotReached) {
    Build();
    InitializePrimary();
    handler->RequestNewInterstitial();
    handler->RequestNewRewardedAd();
    handler->RequestNewBannerSimple();
    // The three loads were requested moments ago and need 0.5 s each, so their answers are still
    // to come when the components go.
    engine.Destroy(&interstitial->gameObject());
    engine.Destroy(&rewardedInterstitial->gameObject());
    engine.Destroy(&banner->gameObject());
    Frames(1);
    // The banner loaded once during initialisation and logged the very line checked below, so the
    // old entries must go first.
    log.Clear();
    Seconds(2.0);
    EXPECT_FALSE(log.Contains("ADMOB Interstitial_HighECPM: Loaded"));
    // The text stops before "loaded" and "not loaded", so it catches a success as well as a
    // failure reported by the destroyed component.
    EXPECT_FALSE(log.Contains("ADMOB RewardedInterstitial_HighECPM"));
    EXPECT_FALSE(log.Contains("ADMOB Banner_HighECPM Loaded"));
    EXPECT_FALSE(handler->IsAnyInterstitialAdReady);
    EXPECT_FALSE(handler->IsAnyRewardedAdReady);
}

TEST_F(AdmobTest, TeardownReleasesInterstitialRewardedInterstitialAndAppOpenButNotThePlainAd) {
    // Failing the rewarded interstitial is how the plain rewarded ad comes to be loaded, since it
    // is requested just as a fallback.
    Build([](SandboxConfig& c) {
        c.Format(fo::sandbox::Network::Gma, AdFormat::RewardedInterstitial).fillRate = 0.0;
    });
    InitializePrimary();
    handler->RequestNewInterstitial();
    handler->RequestNewRewardedAd();
    Seconds(2.0);
    ASSERT_NE(interstitial->interstitialAd, nullptr);
    ASSERT_NE(rewarded->rewardedAd, nullptr);
    ASSERT_NE(appOpen->appOpenAd, nullptr);
    // Teardown empties the component's pointer, so this copy is what allows asking the ad itself
    // whether it was destroyed and not merely let go.
    const auto interstitialAd = interstitial->interstitialAd;
    handler->DestroyAllAdObjects();
    EXPECT_EQ(interstitial->interstitialAd, nullptr);
    EXPECT_TRUE(interstitialAd->IsDestroyed());
    EXPECT_EQ(appOpen->appOpenAd, nullptr);
    // The plain rewarded ad is left out of the teardown: it stays held and can still be shown
    // afterwards.
    EXPECT_NE(rewarded->rewardedAd, nullptr);
    EXPECT_TRUE(rewarded->IsAdAvailable());
}

}  // namespace
}  // namespace admob_test
