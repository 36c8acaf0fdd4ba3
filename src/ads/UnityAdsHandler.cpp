/*
 * Turns placement requests into SDK calls and the SDK's answers into flags and events. Ids come
 * from the settings for the running platform; a request starts the network if it is not
 * initialised yet, and otherwise loads. A load answer sets or clears the flag of its placement,
 * and that flag must be set before a show is handed over. Handing over spends the flag and
 * withholds the app-open ad; completion or failure ends the show once and releases the app-open
 * ad. The banner runs separately, through callbacks that set its own two flags.
 */
#include "ads/UnityAdsHandler.h"

#include "ads/AdSettings.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/unityads/UnityAds.h"

#include <utility>

using fo::unityads::BannerPosition;

fo::unityads::UnityAds* UnityAdsHandler::FindSdk(fo::Engine& engine) {
    return engine.services().Get<fo::unityads::UnityAds>();
}

// Used where a missing service deserves an error line in the log. The result can still be null, so
// callers test it before use.
fo::unityads::UnityAds* UnityAdsHandler::Sdk() const {
    fo::unityads::UnityAds* sdk = FindSdk(engine());
    if (!sdk) {
        fo::Log::Error("UNITYADS UnityAdsHandler: no second-network SDK is provided");
    }
    return sdk;
}

void UnityAdsHandler::OnDestroy() {
    // Listener calls still queued for this handler are dropped from here on.
    if (fo::unityads::UnityAds* sdk = FindSdk(engine())) {
        // FindSdk is used instead of Sdk, so tearing down without the service logs no error. The
        // cast names one of the three listener bases this class has, the one that show calls
        // arrive on.
        sdk->ForgetListener(static_cast<fo::unityads::IUnityAdsShowListener*>(this));
    }
}

// ---- initialisation -------------------------------------------------------------------

void UnityAdsHandler::TakeIds() {
    const AdSettings* settings = settings_.Get();
    if (!settings) {
        fo::Log::Error("UNITYADS UnityAdsHandler: no AdSettings handed in; ids not taken");
        return;
    }
    const auto* app = engine().services().Get<fo::AppServices>();
    const fo::RuntimePlatform platform = app ? app->Platform() : fo::RuntimePlatform::Other;
    // On any platform other than these two, neither branch runs and the four ids keep whatever
    // values they already hold.
    if (platform == fo::RuntimePlatform::Android) {
        appId = settings->unityAppIDAndroid;
        bannerAdID = settings->unityBannerIDAndroid;
        interstitialAdId = settings->unityInterstitialIDAndroid;
        rewardedVideoAdId = settings->unityRewardVideoIDAndroid;
    } else if (platform == fo::RuntimePlatform::IPhonePlayer) {
        appId = settings->unityAppIDIOS;
        bannerAdID = settings->unityBannerIDIOS;
        interstitialAdId = settings->unityInterstitialIDIOS;
        rewardedVideoAdId = settings->unityRewardVideoIDIOS;
    }
}

void UnityAdsHandler::Initialize(AdSettings* settings) {
    settings_ = settings;
    TakeIds();
}

void UnityAdsHandler::InitUnityAds() {
    // Ids are read again before the SDK starts, because Initialize below passes appId and the
    // completion listener then loads by interstitialAdId. Once the SDK is initialised, a further
    // call only refreshes the ids.
    TakeIds();
    fo::unityads::UnityAds* sdk = Sdk();
    if (sdk && !sdk->IsInitialized()) {
        sdk->Initialize(appId, false, this);
    }
}

void UnityAdsHandler::OnInitializationComplete() {
    fo::Log::Info("Unity Ads initialization complete.");
    // The only load that reports back: later requests pass no listener.
    if (fo::unityads::UnityAds* sdk = Sdk()) {
        sdk->Load(interstitialAdId, this);
    }
}

void UnityAdsHandler::OnInitializationFailed(fo::unityads::UnityAdsInitializationError error,
                                             const std::string& message) {
    fo::Log::Infof("Unity Ads initialization failed => error: {}, message: {}",
                   fo::unityads::ToString(error), message);
}

// ---- interstitial and rewarded placements ---------------------------------------------

void UnityAdsHandler::RequestNewInterstitial() {
    fo::unityads::UnityAds* sdk = Sdk();
    // The load listener is what marks the placement ready; without it a reload never shows.
    if (sdk && sdk->IsInitialized()) {
        sdk->Load(interstitialAdId, this);
    } else {
        // Before initialisation nothing can be loaded, so the request starts the network instead;
        // OnInitializationComplete then loads the interstitial.
        InitUnityAds();
    }
}

// A call made before initialisation only starts the network. The completion listener loads the
// interstitial alone, so the rewarded placement has to be requested again afterwards.
void UnityAdsHandler::RequestNewRewardedAd() {
    fo::unityads::UnityAds* sdk = Sdk();
    if (sdk && sdk->IsInitialized()) {
        sdk->Load(rewardedVideoAdId, this);
    } else {
        InitUnityAds();
    }
}

// One listener serves both placements, so the id tells which flag to set. An id that matches
// neither is logged and changes nothing.
void UnityAdsHandler::OnUnityAdsAdLoaded(const std::string& placementId) {
    fo::Log::Info("Unity Ads Loaded: " + placementId);
    if (placementId == interstitialAdId) {
        isInterstitialLoaded = true;
    } else if (placementId == rewardedVideoAdId) {
        isRewardedLoaded = true;
    }
}

void UnityAdsHandler::OnUnityAdsFailedToLoad(const std::string& placementId,
                                             fo::unityads::UnityAdsLoadError error,
                                             const std::string& message) {
    fo::Log::Infof("Unity Ads Error loading Ad Unit: {} - {} - {}", placementId,
                   fo::unityads::ToString(error), message);
    ClearFlagOf(placementId);
}

// Shared by the load and show failures, so after either one a show of that placement returns false
// until a new load has succeeded.
void UnityAdsHandler::ClearFlagOf(const std::string& placementId) {
    if (placementId == interstitialAdId) {
        isInterstitialLoaded = false;
    } else if (placementId == rewardedVideoAdId) {
        isRewardedLoaded = false;
    }
}

bool UnityAdsHandler::ShowInterstitialAd() {
    return Show(interstitialAdId, isInterstitialLoaded);
}

bool UnityAdsHandler::ShowRewardedAd() {
    return Show(rewardedVideoAdId, isRewardedLoaded);
}

// `loadedFlag` refers to the member flag of the placement, so clearing it here uses up the load: a
// second call returns false until OnUnityAdsAdLoaded sets it again. True means only that the SDK
// was given the placement; the outcome arrives later through the show listener.
bool UnityAdsHandler::Show(const std::string& placementId, bool& loadedFlag) {
    fo::unityads::UnityAds* sdk = Sdk();
    if (!sdk || !sdk->IsInitialized()) {
        InitUnityAds();
        return false;
    }
    if (!loadedFlag) {
        return false;
    }
    // No app-open ad on a return to the app while this ad covers it, and 4 s after.
    fullScreenShowing_ = true;
    // The showing mark and this event come before the SDK call, so an answer given from inside
    // that call already finds a show to end.
    appOpenWithheld.Invoke();
    sdk->Show(placementId, this);
    loadedFlag = false;
    return true;
}

fo::Routine UnityAdsHandler::AllowAppOpenLater() {
    // Real time is waited for, so a game paused with a time scale of 0 still gets the event.
    co_await fo::WaitForSecondsRealtime(4.0);
    appOpenAllowed.Invoke();
}

void UnityAdsHandler::OnUnityAdsShowFailure(const std::string& placementId,
                                            fo::unityads::UnityAdsShowError error,
                                            const std::string& message) {
    fo::Log::Infof("Unity Ads Error showing Ad Unit {}: {} - {}", placementId,
                   fo::unityads::ToString(error), message);
    ClearFlagOf(placementId);
    // The show ends before rewardedClosed goes out, so its subscribers already see
    // IsFullScreenShowing() as false. No reward is raised on this path.
    EndShow(true);
    if (placementId == rewardedVideoAdId) {
        rewardedClosed.Invoke();
    }
}

// Once per show: a repeated completion ends nothing more.
void UnityAdsHandler::EndShow(bool failed) {
    // The exchange reads and clears the mark in one step. With a completion followed by a failure,
    // the first finds true and goes on, while the second finds false and returns, so
    // appOpenAllowed is not raised again.
    if (!std::exchange(fullScreenShowing_, false)) {
        return;
    }
    if (failed) {
        appOpenAllowed.Invoke();  // nothing covered the screen
    } else {
        StartRoutine(AllowAppOpenLater());
    }
}

void UnityAdsHandler::OnUnityAdsShowStart(const std::string& placementId) {
    fo::Log::Info("UNITYADS " + placementId + " OnAdOpening");
}

void UnityAdsHandler::OnUnityAdsShowClick(const std::string& /*placementId*/) {}

// Skipped counts too: the player sat through the ad up to the skip control.
void UnityAdsHandler::OnUnityAdsShowComplete(const std::string& placementId,
                                             fo::unityads::UnityAdsShowCompletionState /*state*/) {
    EndShow(false);
    if (placementId == rewardedVideoAdId) {
        // The reward goes out before the close, so a subscriber that settles things on
        // rewardedClosed already knows whether the reward was earned.
        rewardEarned.Invoke();
        rewardedClosed.Invoke();
    }
}

// ---- banner ---------------------------------------------------------------------------

bool UnityAdsHandler::TranslatePosition(int code, BannerPosition& out) {
    static constexpr BannerPosition kByCode[] = {
        BannerPosition::kBottomCenter, BannerPosition::kTopCenter, BannerPosition::kBottomLeft,
        BannerPosition::kBottomRight,  BannerPosition::kTopLeft,   BannerPosition::kTopRight,
    };
    // Codes start at 1 and the table at 0: code 5 reads entry 4, kTopLeft, while 0 and 7 are
    // refused before the table is touched.
    if (code < 1 || code > 6) {
        return false;
    }
    out = kByCode[code - 1];
    return true;
}

void UnityAdsHandler::RequestNewBanner(int positionCode) {
    fo::unityads::UnityAds* sdk = Sdk();
    if (!sdk) {
        return;
    }
    // The code is stored as given, even one outside 1-6, while `adpos` changes only for a valid
    // one. With 2 and then 9, bannerPosition is 9 and the banner stays at kTopCenter.
    bannerPosition = positionCode;
    TranslatePosition(bannerPosition, adpos);  // any other code keeps the last position
    sdk->Banner().SetPosition(adpos);
    // The SDK may answer after this handler has gone: the callbacks hold a weak handle and
    // do nothing then.
    fo::Ref<UnityAdsHandler> self(this);
    fo::unityads::BannerLoadOptions options;
    options.loadCallback = [self] {
        if (UnityAdsHandler* handler = self.Get()) {
            fo::Log::Info("UnityAds Banner loaded!");
            handler->isBannerLoaded = true;
        }
    };
    options.errorCallback = [self](const std::string& message) {
        if (UnityAdsHandler* handler = self.Get()) {
            fo::Log::Info("UnityAds Banner Error: " + message);
            handler->isBannerLoaded = false;
        }
    };
    // isBannerLoaded is not reset here; it keeps the result of the previous request until one of
    // the two callbacks runs.
    sdk->Banner().Load(bannerAdID, std::move(options));
}

// Asking for the banner does not set isBannerShowing; only the show callback does. The flag stays
// as it was if the SDK never answers.
void UnityAdsHandler::ShowBanner() {
    fo::unityads::UnityAds* sdk = Sdk();
    if (!sdk) {
        return;
    }
    fo::Ref<UnityAdsHandler> self(this);
    fo::unityads::BannerOptions options;
    options.clickCallback = [] { fo::Log::Info("UnityAds Banner Clicked!"); };
    options.hideCallback = [self] {
        if (UnityAdsHandler* handler = self.Get()) {
            fo::Log::Info("UnityAds Banner Hiding!");
            handler->isBannerShowing = false;
        }
    };
    options.showCallback = [self] {
        if (UnityAdsHandler* handler = self.Get()) {
            fo::Log::Info("UnityAds Banner Showing!");
            handler->isBannerShowing = true;
        }
    };
    sdk->Banner().Show(bannerAdID, std::move(options));
}

void UnityAdsHandler::HideBanner() {
    if (fo::unityads::UnityAds* sdk = Sdk()) {
        sdk->Banner().Hide(false);
    }
    // Cleared at once, without waiting for the hide callback, and also when no SDK is provided.
    // isBannerLoaded is left alone.
    isBannerShowing = false;
}
