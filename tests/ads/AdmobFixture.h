#pragma once
// The primary network's handler alone on a deterministic clock, over the SDK sandbox
// configured per case: the handler, its seven ad components and the settings it is handed.
// Nothing starts the network by itself: each case drives the handler. The fixture listens
// to the handler's news the way its owner would and keeps the app-open permission.
// AdManagerTreeFixture.h puts the ad manager on top for the cases about the two together.

#include "ads/AdSettings.h"
#include "ads/AdmobAppOpen.h"
#include "ads/AdmobBanners.h"
#include "ads/AdmobFullScreen.h"
#include "ads/AdmobHandler.h"
#include "platform/app/AppServices.h"
#include "platform/app/LocalClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/sdk/gma/BannerView.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace admob_test {

inline constexpr double kFrame = 1.0 / 60.0;

class AdmobTest : public ::testing::Test {
protected:
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    fo::LogCapture log;
    fo::AppServices app;
    fo::LocalClock localClock{clock};
    fo::MemoryStore store;
    std::unique_ptr<fo::SdkSandbox> sdk;

    fo::GameObject* root = nullptr;
    AdmobHandler* handler = nullptr;
    AdSettings* settings = nullptr;
    AdmobBanner* banner = nullptr;
    AdmobBanner* banner02 = nullptr;
    AdmobBanner* bannerRect = nullptr;
    AdmobAppOpenAd* appOpen = nullptr;
    AdmobInterstitial* interstitial = nullptr;
    AdmobRewardedInterstitial* rewardedInterstitial = nullptr;
    AdmobRewarded* rewarded = nullptr;

    // The local time the clock service reads; cases move it by whole durations.
    AdmobAppOpenAd::LocalTime localNow{std::chrono::hours(24 * 365 * 50)};

    // The handler's news as its owner hears it.
    bool appOpenAllowed = true;
    int rewardsEarned = 0;
    int simpleBannersHidden = 0;

    void TearDown() override {
        if (HasFailure()) {
            for (const auto& record : log.Records()) {
                std::fprintf(stderr, "  log %s: %s\n", fo::ToString(record.level),
                             record.text.c_str());
            }
        }
        // The scene goes while its SDKs still live, as when the game quits.
        if (root) {
            engine.Destroy(root);
        }
        if (settingsRoot_) {
            engine.Destroy(settingsRoot_);
        }
        engine.AdvanceFrames(1, kFrame);
        news_.clear();
        fo::SdkSandbox::WithdrawServices(engine.services());
        if (sdk) {
            engine.RemoveSystem(sdk.get());
            sdk.reset();
        }
    }

    // Builds the sandbox (after `configure`) and the tree. Production-like ids unless
    // `testAds`: the sandbox always fills the public test units, whatever it is told.
    void Build(std::function<void(fo::sandbox::SandboxConfig&)> configure = nullptr,
               bool testAds = false, fo::RuntimePlatform platform = fo::RuntimePlatform::Android) {
        fo::sandbox::SandboxConfig config;
        config.consent.latency = 1.0e9;  // gathering never answers in a case
        // Every load answers 0.5 s after it was asked, every initialisation after 0.2 s.
        for (auto network : {fo::sandbox::Network::Gma, fo::sandbox::Network::UnityAds}) {
            config.Init(network).latency = 0.2;
            for (auto format : fo::sandbox::FormatsOf(network)) {
                config.Format(network, format).latency = 0.5;
                config.Format(network, format).fillRate = 1.0;
            }
        }
        if (configure) {
            configure(config);
        }
        app.SetPlatform(platform);
        const auto dataDir = std::filesystem::path(::testing::TempDir()) / "admob-tests";
        std::filesystem::create_directories(dataDir);
        sdk = std::make_unique<fo::SdkSandbox>(clock, engine.dispatcher(), app, store, dataDir,
                                               std::move(config));
        engine.AddSystem(sdk.get());
        sdk->ProvideServices(engine.services());
        engine.services().Provide<fo::AppServices>(&app);
        engine.services().Provide<fo::LocalClock>(&localClock);
        localClock.SetSource([this] { return localNow; });
        BuildTree(testAds);
    }

    // The tree: by default the handler alone, started as its owner would start it.
    virtual void BuildTree(bool testAds) {
        root = engine.CreateObject("AdmobHandler");
        root->SetActive(false);  // everything is wired before anything wakes
        handler = root->AddComponent<AdmobHandler>();
        BuildComponents();
        root->SetActive(true);
        // As the ad manager configures the SDK on its first frame.
        sdk->Gma().SetIOSAppPauseOnBackground(true);
        sdk->Gma().SetRaiseAdEventsOnMainThread(true);
        // Position codes 2, 3 and 6: the settings' Top, BottomLeft and TopRight.
        handler->Initialize(settings, testAds, 2, 3, 6);
        ListenToHandler();
        Frames(1);
    }

    void Frames(int n) { engine.AdvanceFrames(n, kFrame); }
    void Seconds(double s) { engine.Advance(s, kFrame); }

    // Initialises the primary network without asking for any full-screen ad, and lets the
    // banners and the app-open ad that the initialisation requests finish loading.
    void InitializePrimary() {
        handler->InitAdmobMobileAds(false, false);
        Seconds(1.0);
        ASSERT_TRUE(handler->isInitialized);
    }

    fo::sandbox::FormatConfig& Gma(fo::sandbox::AdFormat format) {
        return sdk->Config().Format(fo::sandbox::Network::Gma, format);
    }
    bool Showing(fo::sandbox::AdFormat format) const { return sdk->Core().IsShowing(format); }

    template <typename T>
    T* Child(fo::GameObject* parent, const char* name) {
        return engine.CreateObject(name, parent)->AddComponent<T>();
    }

    // The settings object and the seven ad components under the handler, all wired.
    void BuildComponents() {
        settings = engine.CreateObject("AdSettings")->AddComponent<AdSettings>();
        settingsRoot_ = &settings->gameObject();
        FillSettings();
        fo::GameObject* ads = engine.CreateObject("AdmobAds", &handler->gameObject());
        banner = Child<AdmobBanner>(ads, "Banner");
        banner02 = Child<AdmobBanner>(ads, "Banner02");
        bannerRect = Child<AdmobBanner>(ads, "BannerRect");
        appOpen = Child<AdmobAppOpenAd>(ads, "AppOpen");
        interstitial = Child<AdmobInterstitial>(ads, "Interstitial");
        rewardedInterstitial = Child<AdmobRewardedInterstitial>(ads, "RewardedInterstitial");
        rewarded = Child<AdmobRewarded>(ads, "Rewarded");
        handler->bannerHighECPM = banner;
        handler->bannerHighECPM02 = banner02;
        handler->bannerRectHighECPM = bannerRect;
        handler->appOpenHighECPM = appOpen;
        handler->interstitialHighECPM = interstitial;
        handler->rewardedInterstitialHighECPM = rewardedInterstitial;
        handler->rewardedHighECPM = rewarded;
    }

    void ListenToHandler() {
        news_.push_back(handler->appOpenWithheld.Subscribe([this] { appOpenAllowed = false; }));
        news_.push_back(handler->appOpenAllowed.Subscribe([this] { appOpenAllowed = true; }));
        news_.push_back(handler->rewardEarned.Subscribe([this] { ++rewardsEarned; }));
        news_.push_back(handler->simpleBannersHidden.Subscribe([this] { ++simpleBannersHidden; }));
    }

    void FillSettings() {
        settings->bannerSimplePosition = BannersPosition::Top;
        settings->bannerSimplePosition02 = BannersPosition::BottomLeft;
        settings->bannerRectPosition = BannersPosition::TopRight;
        settings->bannerSimpleAndroid.highECPMFloorID = "android-banner";
        settings->bannerSimpleIOS.highECPMFloorID = "ios-banner";
        settings->bannerSimpleAndroid02.highECPMFloorID = "android-banner02";
        settings->bannerSimpleIOS02.highECPMFloorID = "ios-banner02";
        settings->bannerRectAndroid.highECPMFloorID = "android-rect";
        settings->bannerRectIOS.highECPMFloorID = "ios-rect";
        settings->appOpenAndroid.highECPMFloorID = "android-appopen";
        settings->appOpenIOS.highECPMFloorID = "ios-appopen";
        settings->interstitialAndroid.highECPMFloorID = "android-interstitial";
        settings->interstitialIOS.highECPMFloorID = "ios-interstitial";
        settings->rewardedInterstitialAndroid.highECPMFloorID = "android-rewinter";
        settings->rewardedInterstitialIOS.highECPMFloorID = "ios-rewinter";
        settings->rewardedAndroid.highECPMFloorID = "android-rewarded";
        settings->rewardedIOS.highECPMFloorID = "ios-rewarded";
        settings->NativeAdanceID = "native";
        settings->unityAppIDAndroid = "1234567";
        settings->unityBannerIDAndroid = "Banner_Android";
        settings->unityInterstitialIDAndroid = "Interstitial_Android";
        settings->unityRewardVideoIDAndroid = "Rewarded_Android";
        settings->unityAppIDIOS = "7654321";
        settings->unityBannerIDIOS = "Banner_iOS";
        settings->unityInterstitialIDIOS = "Interstitial_iOS";
        settings->unityRewardVideoIDIOS = "Rewarded_iOS";
    }

    fo::GameObject* settingsRoot_ = nullptr;  // its own object when the handler stands alone

private:
    std::vector<fo::Subscription> news_;
};

}  // namespace admob_test
