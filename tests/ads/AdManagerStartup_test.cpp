// The start-up timeline and consent paths of the ad manager, on the real start-up scene.

#include "scenes/StartupSceneFixture.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

constexpr const char* kAlreadyStarted = "WaitToLoadMainMenu already started this launch";

class AdManagerStartupTest : public StartupSceneFixture {
protected:
    AdManagerStartupTest() {
        config.Init(sandbox::Network::Gma).latency = 0.2;
        config.Format(sandbox::Network::Gma, sandbox::AdFormat::AppOpen).latency = 0.5;
        config.Format(sandbox::Network::Gma, sandbox::AdFormat::AppOpen).closeAfter = 0;
        config.consent.latency = 0.25;
    }
    bool InMenu() const { return engine->ActiveSceneName() == "Menu"; }
};

// Consent from an earlier launch: the timeline starts in the first frame, and every step
// is measured from there in real time while the game's time stands still.
TEST_F(AdManagerStartupTest, TimelineStepsRunInRealTimeWithTheTimeScaleAtZero) {
    StoreConsent(ump::ConsentStatus::Obtained);
    Boot();
    Frame();  // the manager's first frame: network initialised, timeline started
    // After the start-up scene's first frame, whose loading panel runs time at 1.
    engine->SetTimeScale(0.0);
    const double start = Now();
    const double gameTime = engine->time().time;
    ASSERT_TRUE(manager().MainMenuTimelineStarted());

    // The initialisation has loaded an app-open ad by now; the 1 s step asks for a new one.
    RunUntil(start + 1.0 - kStep);
    ASSERT_TRUE(admob().isInitialized);
    EXPECT_TRUE(admob().IsAnyAppOpenAdReady);
    Frame();
    EXPECT_FALSE(admob().IsAnyAppOpenAdReady) << "app-open requested again at 1 s";

    RunUntil(start + 10.0 - kStep);
    EXPECT_FALSE(sdk->IsAdShowing("app_open").value());
    Frame();
    EXPECT_TRUE(sdk->IsAdShowing("app_open").value()) << "shown 9 s after the request";

    RunUntil(start + 10.5 - kStep);
    EXPECT_FALSE(InMenu());
    Frame();
    EXPECT_TRUE(InMenu()) << "menu loaded 0.5 s after the app-open ad";
    EXPECT_EQ(engine->time().time, gameTime) << "game time never moved";
    EXPECT_EQ(AdManager::Instance(*engine), &manager()) << "the manager survives the load";
}

// The consent callback starts the timeline a second time here; it runs once per launch.
TEST_F(AdManagerStartupTest, ConsentKnownFromAnEarlierLaunchRunsTheTimelineOnce) {
    StoreConsent(ump::ConsentStatus::Obtained);
    Boot();
    Frame();
    EXPECT_TRUE(manager().MainMenuTimelineStarted());
    EXPECT_TRUE(log.Contains("Google Mobile Ads gathering consent."));
    RunFor(20.0);
    EXPECT_TRUE(log.Contains("Google Mobile Ads consent updated."));
    EXPECT_EQ(log.Count(kAlreadyStarted), 1);
    EXPECT_FALSE(sdk->Consent().IsFormShowing());
    EXPECT_TRUE(InMenu());
    EXPECT_EQ(engine->ScenesLoaded(), 2) << "the menu is loaded once";
}

TEST_F(AdManagerStartupTest, ConsentNeededNowStartsAdsOnlyAfterThePlayerAccepts) {
    config.consent.region = sandbox::ConsentRegion::Eea;
    config.consent.answer = sandbox::ConsentAnswer::Accept;
    Boot();
    Frame();
    EXPECT_FALSE(manager().MainMenuTimelineStarted()) << "no usable consent yet";
    ASSERT_TRUE(RunUntilTrue([&] { return sdk->Consent().IsFormShowing(); }));
    EXPECT_FALSE(admob().isInitialized);
    EXPECT_FALSE(manager().MainMenuTimelineStarted());

    ASSERT_TRUE(RunUntilTrue([&] { return manager().MainMenuTimelineStarted(); }));
    const double started = Now();
    EXPECT_TRUE(log.Contains("Google Mobile Ads consent updated."));
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ump::ConsentStatus::Obtained);
    RunFor(1.0);
    EXPECT_TRUE(admob().isInitialized);

    RunUntil(started + 10.5 - kStep);
    EXPECT_FALSE(InMenu());
    Frame();
    EXPECT_TRUE(InMenu());
    EXPECT_FALSE(log.Contains(kAlreadyStarted));
}

// Declining must not strand the player on the start-up scene, and no ad may be requested:
// the app-open request of the timeline would otherwise start the network.
TEST_F(AdManagerStartupTest, ConsentDeclinedKeepsThePrimaryNetworkOffButReachesTheMenu) {
    config.consent.answer = sandbox::ConsentAnswer::Decline;
    Boot();
    RunFor(12.0);
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ump::ConsentStatus::Required);
    EXPECT_TRUE(manager().MainMenuTimelineStarted());
    EXPECT_TRUE(InMenu());
    EXPECT_FALSE(admob().isInitialized);
    EXPECT_TRUE(log.Contains("consent does not allow ad requests; no network is asked"));
    EXPECT_TRUE(sdk->Core().Requests().empty()) << "neither network was asked for anything";
}

// Every road a screen takes to the networks, tried while consent does not allow requests.
void AskForEveryAd(AdManager& ads) {
    ads.ShowBanner();
    ads.ShowBanner02();
    ads.ShowAdmobBannerRectangle();
    ads.RequestUnityBanner();
    ads.RequestInterstitial();
    ads.RequestInterstitialDelayed(0.1f);
    ads.RequestRewardedVideo();
    ads.ExecuteSequence_Interstitial(0);
    ads.ExecuteSequence_Rewarded(0, VideoRewardType::COINS, 0);
    ads.ShowNativeAdvance_Small();
}

// A first launch in the consent region without a connection leaves the status unknown:
// the timeline still reaches the menu, and no screen's call starts either network.
TEST_F(AdManagerStartupTest, UnknownConsentOfflineAsksNeitherNetworkForAnything) {
    config.consent.region = sandbox::ConsentRegion::Eea;
    app.SetInternetReachable(false);
    Boot();
    Frame();
    AskForEveryAd(manager());
    ASSERT_TRUE(RunUntilTrue([&] { return InMenu(); }, 15.0));
    AskForEveryAd(manager());
    RunFor(12.0);
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ump::ConsentStatus::Unknown);
    EXPECT_FALSE(admob().isInitialized);
    EXPECT_FALSE(sdk->UnityAds().IsInitialized());
    EXPECT_FALSE(sdk->Gma().IsInitialized());
    EXPECT_TRUE(sdk->Core().Requests().empty()) << sdk->Core().Requests().front();
    EXPECT_FALSE(Showing());
}

// Declined, with a connection: the second network, ready to go at creation, stays off too,
// and an interstitial sequence shows nothing.
TEST_F(AdManagerStartupTest, DeclinedConsentKeepsTheSecondNetworkOffAsWell) {
    config.consent.answer = sandbox::ConsentAnswer::Decline;
    Boot();
    ASSERT_TRUE(RunUntilTrue([&] { return InMenu(); }, 15.0));
    AskForEveryAd(manager());
    RunFor(12.0);
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ump::ConsentStatus::Required);
    EXPECT_FALSE(sdk->UnityAds().IsInitialized());
    EXPECT_TRUE(sdk->Core().Requests().empty()) << sdk->Core().Requests().front();
    EXPECT_FALSE(Showing());
}

// Once the player accepts, both networks start.
TEST_F(AdManagerStartupTest, AcceptedConsentStartsBothNetworks) {
    config.consent.answer = sandbox::ConsentAnswer::Accept;
    Boot();
    Frame();
    ASSERT_TRUE(RunUntilTrue([&] { return sdk->Consent().IsFormShowing(); }));
    EXPECT_TRUE(sdk->Core().Requests().empty());
    ASSERT_TRUE(RunUntilTrue(
        [&] { return sdk->UnityAds().IsInitialized() && admob().isInitialized; }, 5.0));
}

TEST_F(AdManagerStartupTest, ConsentNotNeededStartsWithoutAForm) {
    config.consent.region = sandbox::ConsentRegion::Other;
    Boot();
    Frame();
    EXPECT_FALSE(manager().MainMenuTimelineStarted());
    ASSERT_TRUE(RunUntilTrue([&] { return manager().MainMenuTimelineStarted(); }, 1.0));
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ump::ConsentStatus::NotRequired);
    EXPECT_TRUE(log.Contains("Google Mobile Ads consent updated."));
    EXPECT_FALSE(log.Contains("Failed to gather consent"));
    RunFor(11.0);
    EXPECT_TRUE(admob().isInitialized);
    EXPECT_TRUE(InMenu());
}

TEST_F(AdManagerStartupTest, ConsentFailureLogsAndStillLoadsTheMenu) {
    app.SetInternetReachable(false);
    Boot();
    ASSERT_TRUE(RunUntilTrue([&] { return manager().MainMenuTimelineStarted(); }, 2.0));
    const double started = Now();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Failed to gather consent with error: Error making "
                             "the consent request: no connection."));
    EXPECT_FALSE(log.Contains("Google Mobile Ads consent updated."));
    RunUntil(started + 1.0 - kStep);
    EXPECT_FALSE(admob().isInitialized) << "no usable consent: the manager does not start it";
    RunUntil(started + 10.5);
    EXPECT_TRUE(InMenu());
}

// An error with a usable stored status would start the timeline from the first frame, the
// error path and the status check: it still loads the menu once.
TEST_F(AdManagerStartupTest, ConsentFailureWithStoredConsentLoadsTheMenuOnce) {
    StoreConsent(ump::ConsentStatus::Obtained);
    app.SetInternetReachable(false);
    Boot();
    RunFor(20.0);
    EXPECT_TRUE(log.Contains("Failed to gather consent with error: "));
    EXPECT_EQ(log.Count(kAlreadyStarted), 2);
    EXPECT_TRUE(InMenu());
    EXPECT_EQ(engine->ScenesLoaded(), 2);
}

TEST_F(AdManagerStartupTest, DestroyedManagerLeavesNothingBehind) {
    Boot();
    Frame();
    ASSERT_TRUE(RunUntilTrue([&] { return sdk->Consent().IsFormShowing(); }));
    engine->Destroy(&manager().gameObject());
    Frame();
    ASSERT_EQ(AdManager::Instance(*engine), nullptr);
    RunFor(15.0);  // the form's answer and every queued SDK call come and find nothing
    EXPECT_FALSE(log.Contains("Google Mobile Ads consent updated."));
    EXPECT_EQ(engine->ActiveSceneName(), kStartupSceneName);
}

}  // namespace
}  // namespace fo::test
