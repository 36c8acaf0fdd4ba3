#pragma once
// The primary network's three full-screen formats: interstitial, rewarded interstitial (the
// first choice for rewarded videos) and plain rewarded (loaded only after the rewarded
// interstitial failed). Each holds at most one ad, loads when the handler asks, shows when
// asked, reports readiness through the handler's flags, and raises events the handler
// passes up: a granted reward, and the app-open ad withheld when its ad goes on screen, then
// allowed again 4 s of real time after the ad closed (at once when it failed to open); one
// pair per show. Every load carries a generation: the answer of a load that a newer one
// replaced is dropped. Main thread only: SDK callbacks that change a flag, call the handler
// or raise an event are handed to the engine's dispatcher first.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/gma/FullScreenAd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace fo {
class Engine;
namespace gma {
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
}  // namespace gma
}  // namespace fo

class AdmobHandler;

namespace admob {

// The event handlers every full-screen format of the primary network attaches: each event
// logs "<subject> was clicked." and so on; `onClosed` and `onFailedToShow` run after their
// line when given.
fo::gma::FullScreenContentEvents LoggedFullScreenEvents(std::string subject,
                                                        std::function<void()> onClosed,
                                                        std::function<void()> onFailedToShow);

// Waits 4 s of real time, then raises `appOpenAllowed`.
fo::Routine AllowAppOpenAfterFullScreen(fo::Event<>& appOpenAllowed);

// What every full-screen component keeps about its loads and its show: the generation of
// the load last asked for, and whether its ad is on screen.
class FullScreenState {
public:
    std::uint64_t NextLoad() { return ++generation_; }
    void Forget() { ++generation_; }  // answers of every load so far are dropped
    bool IsCurrent(std::uint64_t generation) const { return generation == generation_; }
    std::uint64_t Generation() const { return generation_; }

    void Shown() { onScreen_ = true; }
    // True once per show: a repeated close or failure of the same show ends nothing.
    bool Ended() { return std::exchange(onScreen_, false); }
    bool OnScreen() const { return onScreen_; }

private:
    std::uint64_t generation_ = 0;
    bool onScreen_ = false;
};

}  // namespace admob

class AdmobInterstitial : public fo::Component {
public:
    ~AdmobInterstitial() override;

    std::shared_ptr<fo::gma::InterstitialAd> interstitialAd;
    std::string interstitialAdID;
    std::string interstitialName;
    fo::Ref<AdmobHandler> admobHandler;  // handed in by the handler at initialisation
    fo::Event<> appOpenWithheld;
    fo::Event<> appOpenAllowed;

    void SetupInterstitial(std::string adId, std::string name);
    void RequestNewAd();
    bool ShowAd();  // the ad was handed to the SDK for showing
    void DestroyAd();
    void DestroyInterstitialAdObject();

    bool IsOnScreen() const { return state_.OnScreen(); }
    std::uint64_t LoadGeneration() const { return state_.Generation(); }

    std::string TypeName() const override { return "AdmobInterstitial"; }

private:
    void AttachEvents();
    fo::Routine AllowAppOpenLater();
    void BeginShow();
    void EndShow(bool failed);
    admob::FullScreenState state_;
};

class AdmobRewardedInterstitial : public fo::Component {
public:
    ~AdmobRewardedInterstitial() override;

    std::shared_ptr<fo::gma::RewardedInterstitialAd> rewardedInterstitialAd;
    std::string rewardedAdID;
    std::string rewardedName;
    fo::Ref<AdmobHandler> admobHandler;  // handed in by the handler at initialisation
    fo::Event<> appOpenWithheld;
    fo::Event<> appOpenAllowed;
    fo::Event<> rewardEarned;  // once per shown ad

    void SetupRewarded(std::string adId, std::string name);
    void RequestNewAd();
    bool ShowAd();
    void DestroyAd();
    void DestroyRewardedInterstitialAdObject();

    bool IsOnScreen() const { return state_.OnScreen(); }
    std::uint64_t LoadGeneration() const { return state_.Generation(); }

    std::string TypeName() const override { return "AdmobRewardedInterstitial"; }

private:
    void AttachEvents();
    fo::Routine AllowAppOpenLater();
    void BeginShow();
    void EndShow(bool failed);
    admob::FullScreenState state_;
    void ReportNotLoaded();  // tells the handler this load brought no ad
};

class AdmobRewarded : public fo::Component {
public:
    ~AdmobRewarded() override;

    std::shared_ptr<fo::gma::RewardedAd> rewardedAd;
    std::string rewardedAdID;
    std::string rewardedName;
    fo::Ref<AdmobHandler> admobHandler;  // handed in by the handler at initialisation
    fo::Event<> appOpenWithheld;
    fo::Event<> appOpenAllowed;
    fo::Event<> rewardEarned;  // once per shown ad

    void SetupRewarded(std::string adId, std::string name);
    void RequestNewAd();
    bool ShowAd();
    void DestroyAd();
    void DestroyRewardedAdObject();
    bool IsAdAvailable() const;  // an ad is held and the SDK says it can be shown

    bool IsOnScreen() const { return state_.OnScreen(); }
    std::uint64_t LoadGeneration() const { return state_.Generation(); }

    std::string TypeName() const override { return "AdmobRewarded"; }

private:
    void AttachEvents();
    fo::Routine AllowAppOpenLater();
    void BeginShow();
    void EndShow(bool failed);
    admob::FullScreenState state_;
};
