// The operations automation commands call.

#include "SandboxFixture.h"

#include "platform/engine/Engine.h"
#include "platform/sdk/gma/FullScreenAds.h"

namespace fo::testing {
namespace {

class Automation : public SandboxFixture {};

TEST_F(Automation, AdsConfigChangesTheRunningSandbox) {
    InitGma();
    EXPECT_FALSE(sdk->ConfigureAds("admob", "interstitial", "fill_rate", "0").has_value());
    // A misspelt key is refused with a message naming network, format and key, and the fill_rate
    // accepted above stays in force.
    auto error = sdk->ConfigureAds("admob", "interstitial", "fill_rat", "0");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("ads-config admob interstitial fill_rat: unknown key"),
              std::string::npos);
    // The load starts after the change and ends in no-fill, so the sandbox did not have to be
    // rebuilt.
    auto future = gma::InterstitialAd::Load(sdk->Gma(), "ca-app-pub-1/2", {});
    Pass(2.0);
    EXPECT_EQ(future.Error(), gma::kAdErrorCodeNoFill);
}

TEST_F(Automation, AdCloseAndAdWatchNeedAShowingAd) {
    EXPECT_EQ(sdk->CloseAd(), "ad-close: no full-screen ad is showing");
    EXPECT_EQ(sdk->WatchAd("complete"), "ad-watch: no full-screen ad is showing");
    // The word is checked before the ad: no ad is showing here either, yet the message is about
    // the word.
    EXPECT_EQ(sdk->WatchAd("halfway"), "ad-watch: expected complete or skip, got halfway");
}

TEST_F(Automation, AdShowingNamesTheFormatOnScreen) {
    InitGma();
    EXPECT_EQ(sdk->IsAdShowing("app_open"), false);
    // nullopt marks a name that is not answered for, while false means a known format that is not
    // on screen.
    EXPECT_EQ(sdk->IsAdShowing("video"), std::nullopt);
    EXPECT_EQ(sdk->IsAdShowing("native"), std::nullopt);
    auto future = gma::AppOpenAd::Load(sdk->Gma(), std::string(gma::kTestAppOpenIOS), {});
    Pass(2.0);
    future.Result()->ad->Show();
    EXPECT_EQ(sdk->IsAdShowing("app_open"), true);
    EXPECT_EQ(sdk->IsAdShowing("interstitial"), false);
    EXPECT_EQ(sdk->Core().Showing()->adUnitId, gma::kTestAppOpenIOS);
}

TEST_F(Automation, FrontEndTurnsTheHeadlessCloseOff) {
    InitGma();
    sdk->SetHeadlessAutoClose(false);
    auto future =
        gma::InterstitialAd::Load(sdk->Gma(), std::string(gma::kTestInterstitialAndroid), {});
    Pass(2.0);
    future.Result()->ad->Show();
    // Thirty seconds pass without a CloseAd call, and time alone must not end the ad.
    Pass(30.0);
    EXPECT_EQ(sdk->IsAdShowing("interstitial"), true);
}

TEST_F(Automation, ConsentRegionIsChecked) {
    EXPECT_EQ(sdk->SetConsentRegion("mars"), "consent-region: expected eea or other, got mars");
    EXPECT_FALSE(sdk->SetConsentRegion("EEA").has_value());
}

TEST_F(Automation, EngineFramesDriveTheSandbox) {
    Engine engine(clock);
    // The fixture's sandbox is tied to the fixture's dispatcher, so this test builds one on the
    // engine's own.
    SdkSandbox local(clock, engine.dispatcher(), app, store, dataDir, sandbox::SandboxConfig{});
    engine.AddSystem(&local);
    local.Gma().SetRaiseAdEventsOnMainThread(true);
    bool initialised = false;
    local.Gma().Initialize().OnCompletion([&](const auto&) { initialised = true; });
    engine.Advance(0.1);
    EXPECT_FALSE(initialised);
    // Initialisation is still pending at 0.1 s and done by 0.6 s in total.
    engine.Advance(0.5);
    EXPECT_TRUE(initialised);
    // local is destroyed before engine, so the engine has to drop its pointer first.
    engine.RemoveSystem(&local);
}

}  // namespace
}  // namespace fo::testing
