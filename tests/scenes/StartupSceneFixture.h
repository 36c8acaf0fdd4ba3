#pragma once
// The real start-up scene on a deterministic clock with every sandbox SDK, provided the way
// the game's runtime provides them. Frames are 1/64 s, so whole and half seconds of real
// time fall exactly on frame boundaries. Each frame drains the SDK worker, so what the
// worker hands to the dispatcher runs at the start of the next frame, every run alike.

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/AdmobHandler.h"
#include "ads/ConsentController.h"
#include "ads/UnityAdsHandler.h"
#include "platform/app/AppServices.h"
#include "platform/app/LocalClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/store/MemoryStore.h"
#include "scenes/StartupScene.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fo::test {

class StartupSceneFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 64.0;

    StartupSceneFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        dataDir = std::filesystem::temp_directory_path() /
                  ("fo-ads-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // Placement ids as content/ads.json ships them; primary ids become test ids.
        content.ids = {{"unityAppIDAndroid", "5000001"},
                       {"unityBannerIDAndroid", "Banner_Android"},
                       {"unityInterstitialIDAndroid", "Interstitial_Android"},
                       {"unityRewardVideoIDAndroid", "Rewarded_Android"}};
    }

    ~StartupSceneFixture() override {
        if (sdk) {
            engine->RemoveSystem(sdk.get());
            sdk->Core().Shutdown();
        }
        engine.reset();  // scene objects go while the SDKs still exist
        sdk.reset();
        std::filesystem::remove_all(dataDir);
    }

    // Builds the sandbox from `config`, provides the services and loads the start-up
    // scene; its components come alive now, their first frame is the next Frame().
    void Boot() {
        sdk =
            std::make_unique<SdkSandbox>(clock, engine->dispatcher(), app, store, dataDir, config);
        engine->AddSystem(sdk.get());
        Services& services = engine->services();
        sdk->ProvideServices(services);
        services.Provide<AppServices>(&app);
        services.Provide<LocalClock>(&localClock);
        services.Provide<KeyValueStore>(&store);
        services.Provide<AdsContent>(&content);
        RegisterStartupScene(*engine);
        engine->scenes().Add(1, "Menu", [](Engine&) {});
        engine->LoadScene(kStartupSceneIndex);
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->AdvanceFrames(1, kStep);
            sdk->WaitIdle();
        }
    }
    // Frames until `seconds` more of real time have passed.
    void RunFor(double seconds) { RunUntil(Now() + seconds); }
    void RunUntil(double realtime) {
        while (Now() < realtime) {
            Frame();
        }
    }
    // Frames until `done` holds; false when `limit` seconds pass first.
    bool RunUntilTrue(const std::function<bool()>& done, double limit = 30.0) {
        const double end = Now() + limit;
        while (!done()) {
            if (Now() >= end) {
                return false;
            }
            Frame();
        }
        return true;
    }
    double Now() const { return engine->time().realtimeSinceStartup; }

    void Set(const char* network, const char* format, const char* key, const char* value) {
        auto error = sdk->ConfigureAds(network, format, key, value);
        ASSERT_FALSE(error.has_value()) << *error;
    }
    // Consent stored by an earlier launch, read by the consent SDK when it is made.
    void StoreConsent(ump::ConsentStatus status) {
        store.SetInt(ump::kConsentStatusKey, static_cast<int>(status));
    }

    AdManager& manager() { return *AdManager::Instance(*engine); }
    AdmobHandler& admob() { return *manager().admobHandler; }
    UnityAdsHandler& unity() { return *manager().unityAdsHandler; }
    AdSettings& settings() { return *manager().settings; }
    const sandbox::ShowingAd* Showing() const {
        const auto& showing = sdk->Core().Showing();
        return showing ? &*showing : nullptr;
    }

    LogCapture log;
    DeterministicClock clock;
    AppServices app;
    LocalClock localClock{clock};
    MemoryStore store;
    std::filesystem::path dataDir;
    sandbox::SandboxConfig config;
    AdsContent content;
    std::unique_ptr<SdkSandbox> sdk;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(clock);
};

// Consent stored, no app-open ad in the way: the tests start in the menu with both
// networks up, and watch the reward hook and the not-available event.
class AdsInMenuFixture : public StartupSceneFixture {
protected:
    AdsInMenuFixture() {
        StoreConsent(ump::ConsentStatus::Obtained);
        config.Format(sandbox::Network::Gma, sandbox::AdFormat::AppOpen).closeAfter = 0.25;
    }

    // Production (placeholder) ids, so the primary fill rates apply: nothing ever fills.
    void PrimaryNeverFills() {
        content.isTestAds = false;
        for (auto f : {sandbox::AdFormat::Interstitial, sandbox::AdFormat::Rewarded,
                       sandbox::AdFormat::RewardedInterstitial, sandbox::AdFormat::AppOpen}) {
            config.Format(sandbox::Network::Gma, f).fillRate = 0.0;
        }
    }
    // Boots and waits until the start-up timeline has handed over to the menu.
    void BootIntoMenu() {
        Boot();
        ASSERT_TRUE(RunUntilTrue([&] { return engine->ActiveSceneName() == "Menu"; }, 15.0));
        Frame(32);  // the start-up app-open ad has closed
    }
    // Requests after initialisation pass no load listener, so the second network never
    // reports a rewarded load by itself; once its SDK holds the placement, the report the
    // listener would get is delivered by hand.
    void SecondNetworkRewardedLoaded() {
        unity().RequestNewRewardedAd();
        ASSERT_TRUE(RunUntilTrue(
            [&] { return sdk->UnityAds().IsPlacementLoaded(unity().rewardedVideoAdId); }));
        unity().OnUnityAdsAdLoaded(unity().rewardedVideoAdId);
    }
    bool Covering(sandbox::Network network, sandbox::AdFormat format) const {
        const sandbox::ShowingAd* ad = Showing();
        return ad && ad->network == network && ad->format == format;
    }
    bool OverlayActive() { return manager().adLoadingCanvas->activeSelf(); }
    bool CloseActive() { return manager().closeButton->activeSelf(); }

    void Listen() {
        manager().OnRewardGranted.AddListener(
            [this](VideoRewardType type, int index) { grants.emplace_back(type, index); });
        manager().OnRewardedAdNotAvailable.AddListener([this] { ++notAvailable; });
    }
    std::vector<std::pair<VideoRewardType, int>> grants;
    int notAvailable = 0;
};

}  // namespace fo::test
