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

// Setting closeAfter to zero turns off the timed close, so a shown ad is still up when a case
// checks Showing(). Build runs this after the fixture's defaults, so the 0.5 s latency and full
// fill rate stay in force.
void StayUp(SandboxConfig& c) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
        c.Format(fo::sandbox::Network::Gma, f).closeAfter = 0.0;
    }
}

// One row of the expiry table: the age is added to the local time after the load, and shown is the
// expected outcome. The label also becomes the test's name, so it must be unique and hold letters,
// digits or underscores.
struct ExpiryCase {
    const char* label;
    AdmobAppOpenAd::LocalTime::duration age;
    bool shown;

    // GoogleTest finds this through argument-dependent lookup and prints the label in a failure
    // report instead of the raw bytes of the struct.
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

    // InitializePrimary runs a second of engine time but does not move localNow, so the ad's age
    // at the show is exactly c.age. No frame is needed after the jump, because the local clock
    // reads localNow through the fixture's source.
    localNow += c.age;
    handler->ShowAppOpenAd();
    // The ready flag goes down whether the ad was shown or refused as too old, so this check does
    // not depend on c.shown.
    EXPECT_FALSE(handler->IsAnyAppOpenAdReady);
    EXPECT_EQ(Showing(AdFormat::AppOpen), c.shown);
    EXPECT_EQ(log.Contains("Showing app open ad."), c.shown);
    EXPECT_EQ(log.Contains(LogLevel::Error, "App open ad is not ready yet."), !c.shown);
}

// The pair around the limit fixes the comparison as strict: at 4 h minus 1 us the ad still shows,
// at exactly 4 h it is refused.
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
    // An event takes two steps to reach the log: the SDK raises it, then the component handles it
    // on a later turn.
    Frames(2);
    EXPECT_TRUE(log.Contains("App open ad full screen content opened."));
    EXPECT_TRUE(log.Contains("App open ad recorded an impression."));
    EXPECT_TRUE(log.Contains("App open ad paid 20000 USD."));

    ASSERT_FALSE(sdk->CloseAd());
    Frames(1);
    EXPECT_TRUE(log.Contains("App open ad full screen content closed."));
    EXPECT_TRUE(log.Contains("Destroying app open ad."));
    // The pointer is null well before the next ad arrives: a load takes 0.5 s, about 30 frames,
    // and just one has passed since the close. That gap is what the refused show below runs into.
    EXPECT_EQ(appOpen->appOpenAd, nullptr);

    // Asked again while the next load runs: nothing is held.
    handler->ShowAppOpenAd();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "App open ad is not ready yet."));
    EXPECT_FALSE(Showing(AdFormat::AppOpen));

    // One second outlasts the 0.5 s load. The count of 2 is the load at initialisation plus the
    // one started by the close.
    Seconds(1.0);
    EXPECT_EQ(log.Count("ADMOB AppOpen_HighECPM loaded"), 2);
    EXPECT_TRUE(handler->IsAnyAppOpenAdReady);
    handler->ShowAppOpenAd();
    EXPECT_TRUE(Showing(AdFormat::AppOpen));
}

TEST_F(AdmobTest, ALoadErrorAfterASuccessKeepsIsLoadedButTheReleasedAdIsNotShown) {
    Build(StayUp);
    InitializePrimary();
    // The rate is lowered on the running sandbox, after initialisation has loaded an ad. Set
    // through Build, it would have failed the first load too, and IsLoaded would not have been
    // raised.
    Gma(AdFormat::AppOpen).fillRate = 0.0;
    handler->RequestNewAppOpenAd();
    Seconds(1.0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "App open ad failed to load an ad with error : Code: 2"));
    // The two flags part here: IsLoaded still tells of the earlier success, while the handler's
    // ready flag is down.
    EXPECT_TRUE(appOpen->IsLoaded);
    EXPECT_FALSE(handler->IsAnyAppOpenAdReady);
    // As IsLoaded is still true, the handler passes the call on to the component, which finds no
    // ad and logs the refusal. In the next case IsLoaded is false and the call stops at the
    // handler.
    handler->ShowAppOpenAd();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "App open ad is not ready yet."));
    EXPECT_FALSE(Showing(AdFormat::AppOpen));
}

TEST_F(AdmobTest, ALoadWithNeitherAdNorErrorMarksTheAppOpenAdNotLoaded) {
    Build();
    InitializePrimary();
    // Neither makes the load callback arrive with no ad and no error, a path separate from an
    // ordinary load error: this one does lower IsLoaded.
    Gma(AdFormat::AppOpen).fault = FaultMode::Neither;
    handler->RequestNewAppOpenAd();
    Seconds(1.0);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Unexpected error: App open ad load event fired with  null ad and null error."));
    EXPECT_FALSE(appOpen->IsLoaded);
    EXPECT_FALSE(handler->IsAnyAppOpenAdReady);
    // The loads above have already logged lines with "App open ad" in them, so without this the
    // last check would match those.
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
    // A close drops the ad and logs its destruction; a failed open does neither, and the component
    // goes on holding the ad.
    EXPECT_NE(appOpen->appOpenAd, nullptr);
    EXPECT_FALSE(log.Contains("Destroying app open ad."));
}

}  // namespace
}  // namespace admob_test
