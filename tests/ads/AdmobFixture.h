#pragma once
// The primary network's components in a start-up-like tree on a deterministic clock, over
// the SDK sandbox configured per case: the ad manager with both handlers, the settings,
// the consent component and the seven primary ad components. Consent gathering is held
// back (its answer never comes), so neither the primary network nor the start-up timeline
// starts by itself: each case drives the handler.

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/AdmobAppOpen.h"
#include "ads/AdmobBanners.h"
#include "ads/AdmobFullScreen.h"
#include "ads/AdmobHandler.h"
#include "ads/ConsentController.h"
#include "ads/UnityAdsHandler.h"
#include "platform/app/AppServices.h"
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

namespace admob_test {

inline constexpr double kFrame = 1.0 / 60.0;

class AdmobTest : public ::testing::Test {
protected:
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    fo::LogCapture log;
    fo::AppServices app;
    fo::MemoryStore store;
    std::unique_ptr<fo::SdkSandbox> sdk;

    fo::GameObject* root = nullptr;
    AdManager* manager = nullptr;
    AdmobHandler* handler = nullptr;
    UnityAdsHandler* unity = nullptr;
    AdSettings* settings = nullptr;
    AdmobBanner* banner = nullptr;
    AdmobBanner* banner02 = nullptr;
    AdmobBanner* bannerRect = nullptr;
    AdmobAppOpenAd* appOpen = nullptr;
    AdmobInterstitial* interstitial = nullptr;
    AdmobRewardedInterstitial* rewardedInterstitial = nullptr;
    AdmobRewarded* rewarded = nullptr;

    // The local clock the app-open ad reads; cases move it by whole durations.
    AdmobAppOpenAd::LocalTime localNow{std::chrono::hours(24 * 365 * 50)};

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
            engine.AdvanceFrames(1, kFrame);
        }
        engine.services().Provide<fo::SdkSandbox>(nullptr);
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
        engine.services().Provide<fo::SdkSandbox>(sdk.get());
        engine.services().Provide<fo::AppServices>(&app);
        BuildTree(testAds);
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

private:
    template <typename T>
    T* Child(fo::GameObject* parent, const char* name) {
        return engine.CreateObject(name, parent)->AddComponent<T>();
    }

    void BuildTree(bool testAds) {
        root = engine.CreateObject("AdManager");
        root->SetActive(false);  // everything is wired before anything wakes
        manager = root->AddComponent<AdManager>();
        handler = Child<AdmobHandler>(root, "AdmobHandler");
        unity = Child<UnityAdsHandler>(root, "UnityAdsHandler");
        settings = Child<AdSettings>(root, "AdSettings");
        auto* consent = Child<ConsentController>(root, "Consent");
        fo::GameObject* ads = engine.CreateObject("AdmobAds", &handler->gameObject());
        banner = Child<AdmobBanner>(ads, "Banner");
        banner02 = Child<AdmobBanner>(ads, "Banner02");
        bannerRect = Child<AdmobBanner>(ads, "BannerRect");
        appOpen = Child<AdmobAppOpenAd>(ads, "AppOpen");
        interstitial = Child<AdmobInterstitial>(ads, "Interstitial");
        rewardedInterstitial = Child<AdmobRewardedInterstitial>(ads, "RewardedInterstitial");
        rewarded = Child<AdmobRewarded>(ads, "Rewarded");

        FillSettings();
        manager->isTestAds = testAds;
        manager->settings = settings;
        manager->_consentController = consent;
        manager->MenuSceneName = "Menu";
        manager->Day = 1;
        manager->Month = 1;
        manager->Year = 2020;
        manager->interstitialAdSequences = {{{AdNetwork::ADMOB, AdNetwork::UNITY}}};
        manager->rewardedAdSequences = {{{AdNetwork::ADMOB, AdNetwork::UNITY}}};
        handler->bannerHighECPM = banner;
        handler->bannerHighECPM02 = banner02;
        handler->bannerRectHighECPM = bannerRect;
        handler->appOpenHighECPM = appOpen;
        handler->interstitialHighECPM = interstitial;
        handler->rewardedInterstitialHighECPM = rewardedInterstitial;
        handler->rewardedHighECPM = rewarded;
        appOpen->SetLocalClock([this] { return localNow; });
        root->SetActive(true);
        Frames(1);  // first frame: the manager sets the SDK options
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
};

}  // namespace admob_test
