/*
 * Holds at most one app-open ad and takes it through load, show and release. A request drops the
 * held ad and starts an asynchronous load; success stores the new ad with an expiry time, tells
 * the handler and attaches the screen events. Showing depends on the held ad and its expiry, not
 * on IsLoaded. When a shown ad closes, the handler is asked for the next request, which starts the
 * cycle again.
 */
#include "ads/AdmobAppOpen.h"

#include "ads/AdmobFullScreen.h"
#include "ads/AdmobHandler.h"
#include "platform/app/LocalClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/gma/FullScreenAds.h"
#include "platform/sdk/gma/GmaSdk.h"

AdmobAppOpenAd::AdmobAppOpenAd() : TIMEOUT(std::chrono::hours(4)) {}

AdmobAppOpenAd::~AdmobAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->Destroy();  // no event of it may reach this component any more
    }
}

// Expiry is both set and checked through this method, so the two times come from the same source
// as long as the clock service stays available.
AdmobAppOpenAd::LocalTime AdmobAppOpenAd::LocalNow() const {
    if (const auto* clock = engine().services().Get<fo::LocalClock>()) {
        return clock->Now();
    }
    fo::Log::Error("ADMOB " + appopenAdName + ": no local clock service; the device clock is used");
    return std::chrono::system_clock::now();
}

void AdmobAppOpenAd::SetupAppOpenAd(std::string adId, std::string name) {
    appopenAdID = std::move(adId);
    appopenAdName = std::move(name);
}

// Leaves IsLoaded and the expiry as they were; the empty pointer alone is enough to stop a show.
void AdmobAppOpenAd::DestroyAd() {
    if (appOpenAd) {
        fo::Log::Info("Destroying app open ad.");
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
}

void AdmobAppOpenAd::DestroyAppOpenAdObject() {
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
}

void AdmobAppOpenAd::RequestNewAd() {
    fo::gma::GmaSdk* sdk = AdmobHandler::FindSdk(engine());
    // Returning before DestroyAd keeps an ad that is already held.
    if (!sdk) {
        fo::Log::Errorf("ADMOB {}: no primary ads SDK is provided", appopenAdName);
        return;
    }
    // From here until a load succeeds no ad is held, so a show in between only logs.
    DestroyAd();
    const admob::MainThreadHop<AdmobAppOpenAd> hop(*this);
    using Result = fo::gma::AdLoadResult<fo::gma::AppOpenAd>;
    fo::gma::AppOpenAd::Load(*sdk, appopenAdID, fo::gma::AdRequest{})
        .OnCompletion([hop](const fo::gma::Future<Result>& future) {
            // Copied by value because the hop may run the lambda after this callback has returned.
            const Result result = *future.Result();
            // Raised on the main thread by the manager's SDK option; otherwise moved there.
            hop.Direct([result](AdmobAppOpenAd& self) {
                if (result.error.code != fo::gma::kAdErrorCodeNone) {
                    // IsLoaded keeps its value; the held-ad checks decide at show time.
                    fo::Log::Error("App open ad failed to load an ad with error : " +
                                   result.error.ToString());
                } else if (result.ad) {
                    self.OnLoaded(result.ad, result.responseInfo.ToString());
                } else {
                    self.IsLoaded = false;
                    if (self.admobHandler) {
                        self.admobHandler->AfterAppOpenLoadCallback(&self, false);
                    }
                    fo::Log::Error(
                        "Unexpected error: App open ad load event fired with  null ad and null "
                        "error.");
                }
            });
        });
}

void AdmobAppOpenAd::OnLoaded(std::shared_ptr<fo::gma::AppOpenAd> ad, const std::string& response) {
    appOpenAd = std::move(ad);
    // An ad loaded at 10:00 expires at 14:00: it can still be shown at 13:59:59, but not at
    // 14:00:00.
    _expireTime = LocalNow() + TIMEOUT;
    fo::Log::Info("ADMOB " + appopenAdName + " loaded");
    IsLoaded = true;
    if (admobHandler) {
        admobHandler->AfterAppOpenLoadCallback(this, true);
    }
    fo::Log::Info("App open ad loaded with response : " + response);
    AttachEvents();
}

// Needed for each loaded ad, since the events are set on the ad object itself. A failure to show
// clears only the on-screen flag and requests nothing.
void AdmobAppOpenAd::AttachEvents() {
    const admob::MainThreadHop<AdmobAppOpenAd> hop(*this);
    // After a close the next ad is requested at once (which releases the shown one).
    appOpenAd->SetFullScreenContentEvents(admob::LoggedFullScreenEvents(
        "App open ad",
        [hop] {
            hop.Direct([](AdmobAppOpenAd& self) {
                self.onScreen_ = false;
                if (self.admobHandler) {
                    self.admobHandler->RequestNewAppOpenAd();
                }
            });
        },
        [hop] { hop.Direct([](AdmobAppOpenAd& self) { self.onScreen_ = false; }); }));
}

void AdmobAppOpenAd::ShowAdIfAvailable() {
    // Valid strictly before the expiry: an ad exactly 4 h old is not shown.
    if (appOpenAd && appOpenAd->CanShowAd() && _expireTime && LocalNow() < *_expireTime) {
        fo::Log::Info("Showing app open ad.");
        // Set before Show, so an event raised during that call can clear it and is not overwritten
        // afterwards.
        onScreen_ = true;
        appOpenAd->Show();
        return;
    }
    fo::Log::Error("App open ad is not ready yet.");
}
