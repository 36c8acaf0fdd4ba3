/*
 * Loads, shows and releases three full-screen ad formats, with one near-identical component per
 * format on top of shared helpers. RequestNewAd drops the held ad, takes a new load generation and
 * asks the SDK; the completion hops back to the component, where the ad is stored, the handler's
 * ready flag set and the ad's events attached. ShowAd marks the component as on screen before
 * handing the ad over, and the close or failure event later runs EndShow. The generation and the
 * on-screen mark live in state_, which filters out late load answers and repeated closing events.
 */
#include "ads/AdmobFullScreen.h"

#include "ads/AdmobHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/gma/FullScreenAds.h"
#include "platform/sdk/gma/GmaSdk.h"

#include <atomic>

namespace admob {

// Builds the handlers without touching an ad or a component; the caller attaches the result. Each
// lambda holds its own copy of `subject`, because the handlers run long after this call has
// returned.
fo::gma::FullScreenContentEvents LoggedFullScreenEvents(std::string subject,
                                                        std::function<void()> onClosed,
                                                        std::function<void()> onFailedToShow) {
    fo::gma::FullScreenContentEvents events;
    events.onPaid = [subject](const fo::gma::AdValue& value) {
        // The amount is logged in micros, millionths of the currency unit: a valueMicros of
        // 2500000 with USD stands for 2.50 USD.
        fo::Log::Infof("{} paid {} {}.", subject, value.valueMicros, value.currencyCode);
    };
    events.onImpression = [subject] { fo::Log::Info(subject + " recorded an impression."); };
    events.onClicked = [subject] { fo::Log::Info(subject + " was clicked."); };
    events.onOpened = [subject] { fo::Log::Info(subject + " full screen content opened."); };
    events.onClosed = [subject, onClosed = std::move(onClosed)] {
        fo::Log::Info(subject + " full screen content closed.");
        // Calling an empty std::function throws, so a caller that passes no callback gets the log
        // line alone.
        if (onClosed) {
            onClosed();
        }
    };
    events.onFailedToShow = [subject,
                             onFailed = std::move(onFailedToShow)](const fo::gma::AdError& error) {
        fo::Log::Error(subject +
                       " failed to open full screen content with error : " + error.ToString());
        if (onFailed) {
            onFailed();
        }
    };
    return events;
}

// The event is held by reference across the wait, so it has to outlive the routine; EndHold passes
// the event of the very component that it starts the routine on.
fo::Routine AllowAppOpenAfterFullScreen(fo::Event<>& appOpenAllowed) {
    co_await fo::WaitForSecondsRealtime(4.0);
    appOpenAllowed.Invoke();
}

}  // namespace admob

namespace {

// The closing event of a rewarded kind: the shown ad is used up, so the flag says whether
// the other rewarded kind still holds one, and the manager's next request loads afresh.
void RefreshRewardedReadiness(AdmobHandler* handler) {
    // The handler is null on a component that ListenToComponents has not reached; readiness then
    // has nowhere to go. The new value is asked from both rewarded ads rather than set to false,
    // since the kind that was not shown may still hold a usable ad.
    if (handler) {
        handler->IsAnyRewardedAdReady = handler->HasShowableRewardedAd();
    }
}

// A shown rewarded kind left the screen (closed, or failed to open): the manager settles a
// video that has not paid by then.
void TellRewardedClosed(AdmobHandler* handler) {
    if (handler) {
        handler->rewardedClosed.Invoke();
    }
}

// A repeated reward callback of one shown ad grants nothing more.
template <typename Grant>
fo::gma::UserEarnedRewardCallback OncePerShow(Grant grant) {
    // The flag sits behind a shared_ptr because a std::function may be copied, and every copy has
    // to see the same flag. A new one is made for each ShowAd call, so the next show can pay
    // again.
    auto granted = std::make_shared<std::atomic<bool>>(false);
    return [granted, grant = std::move(grant)](const fo::gma::AdReward& reward) {
        // exchange returns the previous value: false for the first callback, which grants, and
        // true for later ones, which are ignored. Testing and setting in one atomic step lets a
        // single callback win even when two overlap.
        if (!granted->exchange(true)) {
            grant(reward);
        }
    };
}

// Destroy is called explicitly because resetting the pointer only gives up this owner; a load step
// that captured the result may still share the ad. A null pointer is accepted, so callers need no
// check of their own.
template <typename Ad>
void Release(std::shared_ptr<Ad>& ad) {
    if (ad) {
        ad->Destroy();
        ad.reset();
    }
}

// Returns null after logging, and RequestNewAd then stops before it touches the ad already held.
// `name` is the component's configured name, which tells the formats apart in the log.
fo::gma::GmaSdk* SdkOrLog(fo::Engine& engine, const std::string& name) {
    fo::gma::GmaSdk* sdk = AdmobHandler::FindSdk(engine);
    if (!sdk) {
        fo::Log::Errorf("ADMOB {}: no primary ads SDK is provided", name);
    }
    return sdk;
}

// A result without an error code can still carry no ad, so the load completions test for a null ad
// separately.
bool IsError(const fo::gma::AdError& error) {
    return error.code != fo::gma::kAdErrorCodeNone;
}

// The ad that failed to open is released if it is still the one held; a newer ad stays.
template <typename Ad>
void ReleaseIfHeld(std::shared_ptr<Ad>& held, const std::weak_ptr<Ad>& failed) {
    // If the failed ad is already gone, lock() gives null, which cannot equal a non-null `held`;
    // the ad loaded in the meantime is then left alone.
    if (held && held == failed.lock()) {
        Release(held);
    }
}

// A step of a load's answer that runs only while that load is the one last asked for.
template <typename T>
std::function<void(T&)> IfCurrent(std::uint64_t generation, std::function<void(T&)> step) {
    return [generation, step = std::move(step)](T& self) {
        // The comparison is made when the step runs, not when it is wrapped, so a request made in
        // between still counts. On a fresh component the first request moves the generation to 1
        // in DestroyAd and to 2 in NextLoad; a second one ends at 4, and the step carrying 2 is
        // dropped.
        if (self.LoadGeneration() != generation) {
            fo::Log::Info("ADMOB " + self.TypeName() +
                          ": the answer of a replaced load is ignored");
            return;
        }
        step(self);
    };
}

// The show's hold on the app-open ad ends once per show: 4 s of real time after the ad
// closed, so a return to the app right after it shows none, and at once when it failed to
// open (nothing covered the screen).
template <typename T>
void EndHold(T& component, admob::FullScreenState& state, bool failed) {
    // Ended() clears the on-screen mark and returns its old value. When a close and a failure both
    // arrive for one show, or DestroyAd ended it already, the later call finds false and raises
    // nothing.
    if (!state.Ended()) {
        return;
    }
    if (failed) {
        component.appOpenAllowed.Invoke();
    } else {
        component.StartRoutine(admob::AllowAppOpenAfterFullScreen(component.appOpenAllowed));
    }
}

}  // namespace

// ---- interstitial ---------------------------------------------------------------------

AdmobInterstitial::~AdmobInterstitial() {
    // Destroys the ad itself instead of leaving it to the shared_ptr, which would keep it alive
    // for as long as another owner exists.
    Release(interstitialAd);
}

// Only stores the values; the unit id is read at the next RequestNewAd, and an ad already held is
// not reloaded.
void AdmobInterstitial::SetupInterstitial(std::string adId, std::string name) {
    interstitialAdID = std::move(adId);
    interstitialName = std::move(name);
}

fo::Routine AdmobInterstitial::AllowAppOpenLater() {
    return admob::AllowAppOpenAfterFullScreen(appOpenAllowed);
}

// The mark is set before the event is raised, so a listener that asks IsOnScreen during
// appOpenWithheld already gets true.
void AdmobInterstitial::BeginShow() {
    state_.Shown();
    appOpenWithheld.Invoke();
}

// `failed` picks how the hold ends: true allows the app-open ad at once, false starts the 4 s
// wait. Without a running show the call does nothing.
void AdmobInterstitial::EndShow(bool failed) {
    EndHold(*this, state_, failed);
}

// Forgetting comes first, so that the answer of a load still under way cannot put an ad back after
// this call. The on-screen branch serves direct callers; RequestNewAd returns earlier while its ad
// is showing.
void AdmobInterstitial::DestroyAd() {
    state_.Forget();
    if (state_.OnScreen()) {
        EndShow(false);  // a released ad never reports its close
    }
    if (interstitialAd) {
        fo::Log::Info("Destroying interstitial ad.");
        Release(interstitialAd);
    }
}

// The generation moves on even when no ad is held, because a load may still be running and its
// answer must not refill the component after teardown.
void AdmobInterstitial::DestroyInterstitialAdObject() {
    state_.Forget();
    Release(interstitialAd);
}

// Starts one load and returns at once; the outcome arrives in the completion below. The ad held so
// far is given up before the new load starts, so between the two ShowAd returns false.
void AdmobInterstitial::RequestNewAd() {
    fo::gma::GmaSdk* sdk = SdkOrLog(engine(), interstitialName);
    if (!sdk) {
        return;
    }
    // Releasing the ad now would destroy what the user is looking at. The caller gets no result,
    // and has to ask again once the show has ended.
    if (state_.OnScreen()) {
        fo::Log::Info("ADMOB " + interstitialName +
                      ": its ad is on screen; no new one is loaded over it");
        return;
    }
    DestroyAd();
    // Taken after DestroyAd, which moves the generation too; a number taken before it would
    // already be out of date and the load's own answer would be dropped.
    const std::uint64_t generation = state_.NextLoad();
    const admob::MainThreadHop<AdmobInterstitial> hop(*this);
    using Result = fo::gma::AdLoadResult<fo::gma::InterstitialAd>;
    using Step = std::function<void(AdmobInterstitial&)>;
    fo::gma::InterstitialAd::Load(*sdk, interstitialAdID, fo::gma::AdRequest{})
        .OnCompletion([hop, generation](const fo::gma::Future<Result>& future) {
            // The result is copied out because the steps below capture it or its ad and may run
            // after the completion has returned.
            const Result result = *future.Result();
            // Only logs: the handler requests an interstitial only while its ready flag is false,
            // so there is no flag to take back here.
            if (IsError(result.error)) {
                fo::Log::Error("Interstitial ad failed to load an ad with error : " +
                               result.error.ToString());
                return;
            }
            if (!result.ad) {
                fo::Log::Error(
                    "Unexpected error: Interstitial load event fired with null ad and null "
                    "error.");
                // An answer with neither ad nor error still has to leave the handler's flag false,
                // or its next request would return early and load nothing.
                hop.Post(IfCurrent(generation, Step([](AdmobInterstitial& self) {
                                       if (self.admobHandler) {
                                           self.admobHandler->IsAnyInterstitialAdReady = false;
                                       }
                                   })));
                return;
            }
            // Raising this flag makes ShowInterstitial try the ad and makes RequestNewInterstitial
            // keep it instead of loading again.
            hop.Post(IfCurrent(generation, Step([](AdmobInterstitial& self) {
                                   fo::Log::Info("ADMOB " + self.interstitialName + ": Loaded");
                                   if (self.admobHandler) {
                                       self.admobHandler->IsAnyInterstitialAdReady = true;
                                   }
                               })));
            // The captured result shares ownership of the ad until the step has stored it. If the
            // generation has moved on, the ad is never stored.
            hop.Direct(IfCurrent(generation, Step([result](AdmobInterstitial& self) {
                                     fo::Log::Info("Interstitital ad loaded");
                                     fo::Log::Info("Interstitial ad loaded with response : " +
                                                   result.responseInfo.ToString());
                                     self.interstitialAd = result.ad;
                                     // Has to follow the assignment, since AttachEvents works on
                                     // the interstitialAd member and does not check it for null.
                                     self.AttachEvents();
                                 })));
        });
}

// Expects a held ad and runs once per stored ad. The handlers capture the hop rather than the
// component, and the changes they make are posted to it.
void AdmobInterstitial::AttachEvents() {
    const admob::MainThreadHop<AdmobInterstitial> hop(*this);
    // The ad is captured weakly: a shared_ptr inside the ad's own handlers would form a cycle and
    // keep the ad alive. On close the ready flag needs no change, as ShowInterstitial cleared it
    // before showing, and the used ad stays held until the next request destroys it.
    interstitialAd->SetFullScreenContentEvents(admob::LoggedFullScreenEvents(
        "Interstitial ad",
        [hop] { hop.Post([](AdmobInterstitial& self) { self.EndShow(false); }); },
        [hop, failed = std::weak_ptr(interstitialAd)] {
            hop.Post([failed](AdmobInterstitial& self) {
                if (self.admobHandler) {
                    self.admobHandler->IsAnyInterstitialAdReady = false;
                }
                ReleaseIfHeld(self.interstitialAd, failed);  // used up
                // Runs after the release because a failure raises appOpenAllowed immediately, and
                // its listeners should find the failed ad already gone.
                self.EndShow(true);
            });
        }));
}

// Returns false when no ad is held or the SDK refuses it, and in both cases raises no event. True
// means only that Show was called; the ad may still fail to open, which arrives through the
// failure handler.
bool AdmobInterstitial::ShowAd() {
    fo::Log::Info("Showing interstitial ad xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxyyyyyyyyyyyyyyyyyyyyy.");
    if (!interstitialAd) {
        return false;
    }
    if (!interstitialAd->CanShowAd()) {
        fo::Log::Error("Interstitial ad is not ready yet.");
        return false;
    }
    // Comes before Show, so that even an early failure finds the on-screen mark set. Otherwise
    // Ended() would return false for it and the app-open ad would stay withheld.
    BeginShow();
    fo::Log::Info("Showing interstitial ad xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.");
    interstitialAd->Show();
    return true;
}

// ---- rewarded interstitial ------------------------------------------------------------

AdmobRewardedInterstitial::~AdmobRewardedInterstitial() {
    Release(rewardedInterstitialAd);
}

void AdmobRewardedInterstitial::SetupRewarded(std::string adId, std::string name) {
    rewardedAdID = std::move(adId);
    rewardedName = std::move(name);
}

fo::Routine AdmobRewardedInterstitial::AllowAppOpenLater() {
    return admob::AllowAppOpenAfterFullScreen(appOpenAllowed);
}

// Same order as in the interstitial: the mark first, then the event, so that IsFullScreenShowing
// is true for the listeners.
void AdmobRewardedInterstitial::BeginShow() {
    state_.Shown();
    appOpenWithheld.Invoke();
}

void AdmobRewardedInterstitial::EndShow(bool failed) {
    EndHold(*this, state_, failed);
}

// As in the interstitial, an interrupted show ends as a close, not as a failure, so the app-open
// ad still waits its 4 s.
void AdmobRewardedInterstitial::DestroyAd() {
    state_.Forget();
    if (state_.OnScreen()) {
        EndShow(false);  // a released ad never reports its close
    }
    if (rewardedInterstitialAd) {
        fo::Log::Info("Destroying rewarded interstitial ad.");
        Release(rewardedInterstitialAd);
    }
}

void AdmobRewardedInterstitial::DestroyRewardedInterstitialAdObject() {
    state_.Forget();
    Release(rewardedInterstitialAd);
}

// Passes itself along because the handler compares the sender with its own rewarded interstitial
// before it requests the plain rewarded ad.
void AdmobRewardedInterstitial::ReportNotLoaded() {
    if (admobHandler) {
        admobHandler->AfterRewardedInterstitialLoadCallback(this, false);
    }
}

// Differs from the interstitial in its failures: each one is reported to the handler, because the
// plain rewarded ad is loaded only in reply to that report.
void AdmobRewardedInterstitial::RequestNewAd() {
    fo::gma::GmaSdk* sdk = SdkOrLog(engine(), rewardedName);
    if (!sdk) {
        return;
    }
    if (state_.OnScreen()) {
        fo::Log::Info("ADMOB " + rewardedName +
                      ": its ad is on screen; no new one is loaded over it");
        return;
    }
    DestroyAd();
    const std::uint64_t generation = state_.NextLoad();
    const admob::MainThreadHop<AdmobRewardedInterstitial> hop(*this);
    using Result = fo::gma::AdLoadResult<fo::gma::RewardedInterstitialAd>;
    using Step = std::function<void(AdmobRewardedInterstitial&)>;
    fo::gma::RewardedInterstitialAd::Load(*sdk, rewardedAdID, fo::gma::AdRequest{})
        .OnCompletion([hop, generation](const fo::gma::Future<Result>& future) {
            const Result result = *future.Result();
            // Every outcome first reports to the handler; a failure loads the plain ad.
            hop.Post(IfCurrent(generation, Step([ad = result.ad](AdmobRewardedInterstitial& self) {
                                   // A missing ad covers both failures, a load error and an empty
                                   // result, so the fallback starts from this step and the
                                   // branches below mainly write the log.
                                   if (!ad) {
                                       fo::Log::Info("ADMOB " + self.rewardedName + " not loaded");
                                       self.ReportNotLoaded();
                                       return;
                                   }
                                   self.rewardedInterstitialAd = ad;
                                   fo::Log::Info("ADMOB " + self.rewardedName + " loaded");
                                   if (self.admobHandler) {
                                       self.admobHandler->IsAnyRewardedAdReady = true;
                                   }
                               })));
            // No report from here: the step posted above has already been given the null ad and
            // reports it.
            if (IsError(result.error)) {
                fo::Log::Error("Rewarded interstitial ad failed to load an ad with error : " +
                               result.error.ToString());
                return;
            }
            if (!result.ad) {
                // Reported a second time, so the plain rewarded ad is requested twice.
                fo::Log::Error(
                    "Unexpected error: Rewarded interstitial load event fired with null ad and "
                    "null error.");
                // On a fresh plain component the first report starts load 2 and the second one
                // load 4, so the answer of load 2 is dropped and a single ad is kept.
                hop.Post(IfCurrent(generation, Step([](AdmobRewardedInterstitial& self) {
                                       self.ReportNotLoaded();
                                   })));
                return;
            }
            hop.Post(IfCurrent(generation, Step([](AdmobRewardedInterstitial& self) {
                                   fo::Log::Info("ADMOB " + self.rewardedName + " loaded");
                                   if (self.admobHandler) {
                                       self.admobHandler->IsAnyRewardedAdReady = true;
                                   }
                               })));
            // Stores the same pointer as the first step, but only here are the events attached, so
            // each loaded ad gets its handlers once.
            hop.Direct(IfCurrent(generation, Step([result](AdmobRewardedInterstitial& self) {
                                     fo::Log::Info(
                                         "Rewarded interstitial ad loaded with response : " +
                                         result.responseInfo.ToString());
                                     self.rewardedInterstitialAd = result.ad;
                                     self.AttachEvents();
                                 })));
        });
}

// Both closing paths keep one order: readiness is recomputed, the hold on the app-open ad ends,
// then rewardedClosed is raised. Its listeners therefore read a ready flag that no longer counts
// the finished show.
void AdmobRewardedInterstitial::AttachEvents() {
    const admob::MainThreadHop<AdmobRewardedInterstitial> hop(*this);
    rewardedInterstitialAd->SetFullScreenContentEvents(admob::LoggedFullScreenEvents(
        "Rewarded interstitial ad",
        [hop] {
            hop.Post([](AdmobRewardedInterstitial& self) {
                RefreshRewardedReadiness(self.admobHandler.Get());
                self.EndShow(false);
                TellRewardedClosed(self.admobHandler.Get());
            });
        },
        // A used ad can never open again: it goes, so the next request loads a new one.
        [hop, failed = std::weak_ptr(rewardedInterstitialAd)] {
            hop.Post([failed](AdmobRewardedInterstitial& self) {
                // The release precedes the readiness check, so the failed ad cannot be counted as
                // one that can still be shown.
                ReleaseIfHeld(self.rewardedInterstitialAd, failed);
                RefreshRewardedReadiness(self.admobHandler.Get());
                self.EndShow(true);
                TellRewardedClosed(self.admobHandler.Get());
            });
        }));
}

// A false result is part of the normal flow: ShowRewardedAd then tries the plain rewarded ad, so
// nothing is logged as an error here.
bool AdmobRewardedInterstitial::ShowAd() {
    if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShowAd()) {
        return false;
    }
    BeginShow();
    const admob::MainThreadHop<AdmobRewardedInterstitial> hop(*this);
    rewardedInterstitialAd->Show(OncePerShow([hop](const fo::gma::AdReward& reward) {
        // Only the amount is carried over, and only for the log; rewardEarned has no arguments, so
        // its listeners decide what a reward is worth.
        hop.Post([amount = reward.amount](AdmobRewardedInterstitial& self) {
            self.rewardEarned.Invoke();
            fo::Log::Infof("ADMOB {} OnUserEarnedReward: {}", self.rewardedName, amount);
        });
    }));
    return true;
}

// ---- plain rewarded -------------------------------------------------------------------

AdmobRewarded::~AdmobRewarded() {
    Release(rewardedAd);
}

void AdmobRewarded::SetupRewarded(std::string adId, std::string name) {
    rewardedAdID = std::move(adId);
    rewardedName = std::move(name);
}

fo::Routine AdmobRewarded::AllowAppOpenLater() {
    return admob::AllowAppOpenAfterFullScreen(appOpenAllowed);
}

void AdmobRewarded::BeginShow() {
    state_.Shown();
    appOpenWithheld.Invoke();
}

void AdmobRewarded::EndShow(bool failed) {
    EndHold(*this, state_, failed);
}

// Same steps as for the other formats: late answers are cut off first, a running show is ended,
// then the ad is released.
void AdmobRewarded::DestroyAd() {
    state_.Forget();
    if (state_.OnScreen()) {
        EndShow(false);  // a released ad never reports its close
    }
    if (rewardedAd) {
        fo::Log::Info("Destroying rewarded ad.");
        Release(rewardedAd);
    }
}

void AdmobRewarded::DestroyRewardedAdObject() {
    state_.Forget();
    Release(rewardedAd);
}

// Asks the SDK at each call, because an ad that is held can stop being showable, for instance once
// it has been shown.
bool AdmobRewarded::IsAdAvailable() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

// Reached through the handler after the rewarded interstitial brought no ad. It is the last
// choice, so a failure here starts no further load.
void AdmobRewarded::RequestNewAd() {
    fo::gma::GmaSdk* sdk = SdkOrLog(engine(), rewardedName);
    if (!sdk) {
        return;
    }
    if (state_.OnScreen()) {
        fo::Log::Info("ADMOB " + rewardedName +
                      ": its ad is on screen; no new one is loaded over it");
        return;
    }
    DestroyAd();
    const std::uint64_t generation = state_.NextLoad();
    const admob::MainThreadHop<AdmobRewarded> hop(*this);
    using Result = fo::gma::AdLoadResult<fo::gma::RewardedAd>;
    using Step = std::function<void(AdmobRewarded&)>;
    fo::gma::RewardedAd::Load(*sdk, rewardedAdID, fo::gma::AdRequest{})
        .OnCompletion([hop, generation](const fo::gma::Future<Result>& future) {
            const Result result = *future.Result();
            // The ready flag stays as it is: the handler set it to false before it asked for this
            // fallback.
            if (IsError(result.error)) {
                fo::Log::Error("Rewarded ad failed to load an ad with error : " +
                               result.error.ToString());
                return;
            }
            if (!result.ad) {
                fo::Log::Error(
                    "Unexpected error: Rewarded load event fired with null ad and null error.");
                hop.Post(IfCurrent(generation, Step([](AdmobRewarded& self) {
                                       if (self.admobHandler) {
                                           self.admobHandler->IsAnyRewardedAdReady = false;
                                       }
                                   })));
                return;
            }
            hop.Post(IfCurrent(generation, Step([](AdmobRewarded& self) {
                                   fo::Log::Info("ADMOB " + self.rewardedName + " Loaded");
                                   if (self.admobHandler) {
                                       self.admobHandler->IsAnyRewardedAdReady = true;
                                   }
                               })));
            hop.Direct(IfCurrent(generation, Step([result](AdmobRewarded& self) {
                                     fo::Log::Info("Interstitital ad loaded");
                                     fo::Log::Info("Rewarded ad loaded with response : " +
                                                   result.responseInfo.ToString());
                                     // The ad has to be in place before AttachEvents, which uses
                                     // the member directly.
                                     self.rewardedAd = result.ad;
                                     self.AttachEvents();
                                 })));
        });
}

// Follows the rewarded interstitial's closing order, so the handler sees the same sequence
// whichever rewarded kind was shown.
void AdmobRewarded::AttachEvents() {
    const admob::MainThreadHop<AdmobRewarded> hop(*this);
    rewardedAd->SetFullScreenContentEvents(admob::LoggedFullScreenEvents(
        "Rewarded ad",
        [hop] {
            hop.Post([](AdmobRewarded& self) {
                RefreshRewardedReadiness(self.admobHandler.Get());
                self.EndShow(false);
                TellRewardedClosed(self.admobHandler.Get());
            });
        },
        [hop, failed = std::weak_ptr(rewardedAd)] {
            hop.Post([failed](AdmobRewarded& self) {
                ReleaseIfHeld(self.rewardedAd, failed);
                RefreshRewardedReadiness(self.admobHandler.Get());
                self.EndShow(true);
                TellRewardedClosed(self.admobHandler.Get());
            });
        }));
}

// The second choice of ShowRewardedAd. As with the other formats, BeginShow runs only after the
// last check that can refuse, so a refused show never withholds the app-open ad.
bool AdmobRewarded::ShowAd() {
    if (!rewardedAd) {
        return false;
    }
    if (!rewardedAd->CanShowAd()) {
        fo::Log::Error("Rewarded ad is not ready yet.");
        return false;
    }
    fo::Log::Info("Showing rewarded ad.");
    BeginShow();
    const admob::MainThreadHop<AdmobRewarded> hop(*this);
    rewardedAd->Show(OncePerShow([hop](const fo::gma::AdReward& reward) {
        // This step only writes the log and leaves the component untouched; the event that
        // listeners act on is posted separately below.
        hop.Direct([reward](AdmobRewarded& /*self*/) {
            fo::Log::Infof("Rewarded ad granted a reward: {} {}", reward.amount, reward.type);
        });
        hop.Post([](AdmobRewarded& self) { self.rewardEarned.Invoke(); });
    }));
    return true;
}
