#pragma once
// The game's side of the second ad network: started with a game id, it loads and shows an
// interstitial and a rewarded placement and one banner by placement id, keeps their loaded
// flags, and is itself the SDK's initialisation, load and show listener. A completed
// rewarded placement (skipped included) raises `rewardEarned`; a shown placement withholds
// the app-open ad through two events, until 4 s of real time after it completed. The settings come
// in through Initialize. Main thread only: the SDK calls the listeners and the banner callbacks on
// the main thread; the SDK is the unityads::UnityAds service the runtime provides.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/unityads/UnityAdsTypes.h"

#include <string>

namespace fo {
class Engine;
namespace unityads {
class UnityAds;
}
}  // namespace fo

class AdSettings;

class UnityAdsHandler : public fo::Component,
                        public fo::unityads::IUnityAdsInitializationListener,
                        public fo::unityads::IUnityAdsLoadListener,
                        public fo::unityads::IUnityAdsShowListener {
public:
    bool isInterstitialLoaded = false;
    bool isRewardedLoaded = false;
    std::string appId;  // the ids are taken from AdSettings whenever InitUnityAds runs
    std::string bannerAdID;
    std::string interstitialAdId;
    std::string rewardedVideoAdId;
    bool isBannerLoaded = false;
    bool isBannerShowing = false;  // as the SDK last reported it; HideBanner clears it
    int bannerPosition = 0;        // position code 1-6 of the last banner request
    fo::unityads::BannerPosition adpos = fo::unityads::BannerPosition::kTopLeft;

    // News for whoever runs the network (the ad manager subscribes).
    fo::Event<> rewardEarned;     // a rewarded placement completed (skipped included)
    fo::Event<> rewardedClosed;   // a rewarded placement ended (completed or failed to show)
    fo::Event<> appOpenWithheld;  // a placement went on screen
    fo::Event<> appOpenAllowed;   // 4 s of real time after that

    // Keeps `settings` for every later InitUnityAds. The network starts on the first
    // InitUnityAds or request: the ad manager makes none before consent allows it.
    void Initialize(AdSettings* settings);
    void InitUnityAds();
    void RequestNewInterstitial();
    void RequestNewRewardedAd();
    bool ShowInterstitialAd();  // the placement was handed to the SDK for showing
    bool ShowRewardedAd();
    // A placement this handler showed is on screen (until its completion or failure).
    bool IsFullScreenShowing() const { return fullScreenShowing_; }
    // `positionCode` 1-6; any other code keeps the position of the last request.
    void RequestNewBanner(int positionCode);
    void ShowBanner();
    void HideBanner();

    // Listener roles, in the SDK's slot order.
    void OnInitializationComplete() override;
    void OnInitializationFailed(fo::unityads::UnityAdsInitializationError error,
                                const std::string& message) override;
    void OnUnityAdsAdLoaded(const std::string& placementId) override;
    void OnUnityAdsFailedToLoad(const std::string& placementId,
                                fo::unityads::UnityAdsLoadError error,
                                const std::string& message) override;
    void OnUnityAdsShowFailure(const std::string& placementId,
                               fo::unityads::UnityAdsShowError error,
                               const std::string& message) override;
    void OnUnityAdsShowStart(const std::string& placementId) override;
    void OnUnityAdsShowClick(const std::string& placementId) override;
    void OnUnityAdsShowComplete(const std::string& placementId,
                                fo::unityads::UnityAdsShowCompletionState state) override;

    // Code 1-6 to the SDK's banner position; false (nothing written) for any other code.
    static bool TranslatePosition(int code, fo::unityads::BannerPosition& out);
    // The unityads::UnityAds service; null when none is provided.
    static fo::unityads::UnityAds* FindSdk(fo::Engine& engine);

    std::string TypeName() const override { return "UnityAdsHandler"; }

protected:
    void OnDestroy() override;

private:
    bool Show(const std::string& placementId, bool& loadedFlag);
    void ClearFlagOf(const std::string& placementId);
    void TakeIds();
    fo::Routine AllowAppOpenLater();
    fo::unityads::UnityAds* Sdk() const;

    void EndShow(bool failed);

    fo::Ref<AdSettings> settings_;
    bool fullScreenShowing_ = false;
};
