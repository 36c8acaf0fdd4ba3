#pragma once
// The game's side of the primary ad network (Google Mobile Ads). It owns no ad itself: it
// hands unit ids and names to the seven ad components, starts the SDK once, turns the ad
// manager's requests into component calls and keeps the readiness flags the manager reads.
// What the manager must hear of (a reward, a full-screen ad taking the screen, slot 1 going
// hidden) it raises as events; it never reaches up. The settings and the test-ads choice
// are handed in by Initialize. The seven references are set by the start-up scene.
// Main thread only: SDK completions are handed to the engine's dispatcher before they
// touch anything here.

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fo::gma {
class GmaSdk;
}

class AdSettings;
class AdmobBanner;
class AdmobAppOpenAd;
class AdmobInterstitial;
class AdmobRewardedInterstitial;
class AdmobRewarded;

class AdmobHandler : public fo::Component {
public:
    bool isInitialized = false;             // the SDK reported that its initialisation is complete
    fo::Ref<AdmobBanner> bannerHighECPM;    // banner slot 1 (its first set)
    fo::Ref<AdmobBanner> bannerHighECPM02;  // banner slot 2 (its second set)
    fo::Ref<AdmobBanner> bannerRectHighECPM;  // rectangle banner (its first set)
    fo::Ref<AdmobAppOpenAd> appOpenHighECPM;
    fo::Ref<AdmobInterstitial> interstitialHighECPM;
    fo::Ref<AdmobRewardedInterstitial> rewardedInterstitialHighECPM;  // first choice
    fo::Ref<AdmobRewarded> rewardedHighECPM;  // loaded only after the first choice failed

    bool IsAnyInterstitialAdReady = false;
    bool IsAnyRewardedAdReady = false;
    bool IsAnyAppOpenAdReady = false;

    // News for whoever runs the network (the ad manager subscribes).
    fo::Event<> rewardEarned;         // a rewarded kind paid (once per shown ad)
    fo::Event<> rewardedClosed;       // a shown rewarded kind closed or failed to open
    fo::Event<> appOpenWithheld;      // a full-screen ad took the screen
    fo::Event<> appOpenAllowed;       // 4 s of real time after it closed (one per show)
    fo::Event<> simpleBannersHidden;  // slot 1 was hidden, whatever shows in its place goes too

    // Takes the unit ids from `settings` (test ids written into them first when
    // `testAds`), hands itself to the components that report loads, and listens to their
    // news; position codes 1-6 as the manager computes them.
    void Initialize(AdSettings* settings, bool testAds, int simpleBannerPos, int simpleBannerPos02,
                    int bannerRectPos);
    void WriteTestAdIds();
    void InitAdmobMobileAds(bool requestInterstitial, bool requestRewarded);

    // Shows slot 1 when loaded, else asks for a new one (the network starts first if needed).
    void ShowSimpleBanner();
    bool IsSimpleBannerLoaded() const;
    void HideAllSimpleBanners();
    void RequestNewBannerSimple();
    void ShowSimpleBanner02();
    void HideAllSimpleBanners02();
    void RequestNewBannerSimple02();
    void ShowBannerRect();
    void HideAllBannerRects();
    void RequestNewBannerRect();

    void RequestNewInterstitial();
    bool ShowInterstitial();  // whether an ad was put on screen

    void RequestNewRewardedAd();
    bool ShowRewardedAd();  // whether either rewarded kind was put on screen
    void AfterRewardedInterstitialLoadCallback(AdmobRewardedInterstitial* admobRewardedInterstitial,
                                               bool isLoaded);

    void RequestNewAppOpenAd();
    void ShowAppOpenAd();
    void AfterAppOpenLoadCallback(AdmobAppOpenAd* admobAppOpenAd, bool isLoaded);

    void DestroyAllAdObjects();

    // Whether either rewarded component holds an ad that can still be shown.
    bool HasShowableRewardedAd() const;
    // One of this network's full-screen ads is on screen (shown, not yet closed).
    bool IsFullScreenShowing() const;
    bool IsAppOpenShowing() const;

    // What `expect banner SLOT showing|hidden` reads: the SDK shows the slot's view now
    // (loaded and not hidden). Slot 1 counts only the primary view; the second network's
    // banner has its own check.
    bool IsSimpleBannerShowing() const;
    bool IsSimpleBanner02Showing() const;
    bool IsBannerRectShowing() const;

    // The primary SDK the ad components use: the GmaSdk service the runtime provides. Null
    // when there is none (callers log and skip).
    static fo::gma::GmaSdk* FindSdk(fo::Engine& engine);

    std::string TypeName() const override { return "AdmobHandler"; }

private:
    void SetupAdIds(int simpleBannerPos, int simpleBannerPos02, int bannerRectPos);
    void CompleteInitialization(const std::string& status, bool requestInterstitial,
                                bool requestRewarded);
    void ListenToComponents();

    fo::Ref<AdSettings> settings_;
    bool testAds_ = false;
    std::vector<fo::Subscription> componentNews_;
};

namespace admob {

// How SDK callbacks reach an ad component. `Post` hands a step to the engine's dispatcher,
// so it runs during a later frame; `Direct` runs it at once when the SDK raised the callback
// on the main thread (as the ad manager configures it) and otherwise posts it. Either way
// the step is skipped once the component is gone, so no queued action outlives it.
// Made on the main thread; copies may travel to any thread.
template <typename T>
class MainThreadHop {
public:
    explicit MainThreadHop(T& component)
        : dispatcher_(&component.engine().dispatcher()),
          target_(&component),
          mainThread_(std::this_thread::get_id()) {}

    void Post(std::function<void(T&)> step) const {
        dispatcher_->Enqueue([target = target_, step = std::move(step)] {
            if (T* live = target.Get()) {
                step(*live);
            }
        });
    }

    void Direct(std::function<void(T&)> step) const {
        if (std::this_thread::get_id() != mainThread_) {
            Post(std::move(step));
            return;
        }
        if (T* live = target_.Get()) {
            step(*live);
        }
    }

private:
    fo::MainThreadDispatcher* dispatcher_;
    fo::Ref<T> target_;
    std::thread::id mainThread_;
};

}  // namespace admob
