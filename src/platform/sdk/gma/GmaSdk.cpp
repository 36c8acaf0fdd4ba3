#include "platform/sdk/gma/GmaSdk.h"

#include "platform/sdk/gma/BannerView.h"
#include "platform/sdk/gma/GmaContext.h"
#include "platform/sdk/gma/TestAdUnits.h"

#include <fmt/format.h>

#include <cmath>

namespace fo::gma {

namespace detail {

// Ids count up from 1 within one context: "sandbox-gma-1", then "sandbox-gma-2". The counter is
// not atomic, so calls must stay on one thread.
ResponseInfo GmaContext::NextResponse() {
    ResponseInfo info;
    info.responseId = fmt::format("sandbox-gma-{}", nextResponse++);
    info.mediationAdapterClassName = "com.google.ads.mediation.admob.AdMobAdapter";
    return info;
}

void GmaContext::ScheduleLoad(sandbox::AdFormat format, const std::string& adUnitId,
                              std::function<void(const sandbox::LoadVerdict&)> decided) {
    core.RecordRequest(sandbox::Network::Gma,
                       std::string("load ") + sandbox::ToString(format) + " " + adUnitId);
    // The operation lives in the core's scheduler, so the core outlives it.
    sandbox::SandboxCore* owner = &core;
    // Format and unit id are captured by value because the caller's string may be gone when the
    // latency ends. The context is not captured, so `decided` runs even if it has been destroyed
    // and must check for that itself.
    core.After(core.LoadLatency(sandbox::Network::Gma, format), [owner, format, adUnitId,
                                                                 decided = std::move(decided)] {
        decided(owner->DecideLoad(sandbox::Network::Gma, format, IsPublicTestAdUnit(adUnitId)));
    });
}

// A network error takes its code from the outcome alone; other verdicts have their code name
// parsed.
AdError ErrorFor(const sandbox::LoadVerdict& verdict) {
    AdError error;
    error.message = verdict.errorMessage;
    if (verdict.outcome == sandbox::LoadOutcome::NetworkError) {
        error.code = kAdErrorCodeNetworkError;
        return error;
    }
    // Config names are checked when set, so an unknown one cannot reach here.
    error.code = ParseAdErrorCode(verdict.errorCode).value_or(kAdErrorCodeInternalError);
    return error;
}

// A micro is a millionth, so an interstitial's 25000 is 0.025 dollars an impression, or 25 dollars
// per thousand.
AdValue PaidValueFor(sandbox::AdFormat format) {
    // Rough eCPM-like prices per impression, in micros of a US dollar.
    AdValue value;
    value.currencyCode = "USD";
    switch (format) {
        case sandbox::AdFormat::Banner:
            value.valueMicros = 1500;
            break;
        case sandbox::AdFormat::Interstitial:
            value.valueMicros = 25000;
            break;
        case sandbox::AdFormat::Rewarded:
            value.valueMicros = 40000;
            break;
        case sandbox::AdFormat::RewardedInterstitial:
            value.valueMicros = 35000;
            break;
        case sandbox::AdFormat::AppOpen:
            value.valueMicros = 20000;
            break;
        case sandbox::AdFormat::Native:
            value.valueMicros = 8000;
            break;
    }
    return value;
}

}  // namespace detail

GmaSdk::GmaSdk(sandbox::SandboxCore& core) : context_(std::make_shared<detail::GmaContext>(core)) {}

GmaSdk::~GmaSdk() = default;

Future<AdapterInitializationStatus> GmaSdk::Initialize() {
    sandbox::AssertMainThread(context_->core);
    context_->core.RecordRequest(sandbox::Network::Gma, "initialize");
    auto future = Future<AdapterInitializationStatus>::Make();
    const auto& init = context_->core.Config().Init(sandbox::Network::Gma);
    // Once initialised, a repeat call waits 0 seconds and reports 0 ms; calls made before that
    // each wait the full latency.
    const double latency = context_->initialized ? 0.0 : init.latency;
    std::weak_ptr<detail::GmaContext> weak = context_;
    context_->core.After(latency, [weak, future, latency] {
        auto context = weak.lock();
        // With the context gone the future stays pending and its callback never runs.
        if (!context) {
            return;
        }
        // Read again after the wait, so a failure switched on meanwhile counts, while the latency
        // stays the one captured at the call.
        const auto& config = context->core.Config().Init(sandbox::Network::Gma);
        AdapterInitializationStatus status;
        AdapterStatus adapter;
        adapter.isInitialized = !config.fail;
        adapter.description = config.fail ? config.errorMessage : "Ready.";
        adapter.latencyMs = static_cast<int>(std::lround(latency * 1000));
        status.adapters["com.google.android.gms.ads.MobileAds"] = adapter;
        // Like the phone SDK, the SDK itself is up even when an adapter is not.
        context->initialized = true;
        // The future reports no error even when the adapter failed; callers must look at
        // isInitialized in the status. The flag above is set first, so a completion callback
        // already finds IsInitialized true.
        context->Deliver([future, status] { future.Complete(kAdErrorCodeNone, {}, status); });
    });
    return future;
}

bool GmaSdk::IsInitialized() const {
    return context_->initialized;
}

void GmaSdk::SetIOSAppPauseOnBackground(bool pause) {
    context_->iosAppPauseOnBackground = pause;
}
bool GmaSdk::IOSAppPauseOnBackground() const {
    return context_->iosAppPauseOnBackground;
}

void GmaSdk::SetRaiseAdEventsOnMainThread(bool raise) {
    // Deliver reads this flag at each call, so a change leaves callbacks already queued on their
    // thread.
    context_->raiseOnMainThread = raise;
}
bool GmaSdk::RaiseAdEventsOnMainThread() const {
    return context_->raiseOnMainThread;
}

MainThreadDispatcher& GmaSdk::Dispatcher() {
    return context_->core.Dispatcher();
}

AdSize GmaSdk::GetCurrentOrientationAnchoredAdaptiveBannerAdSize(int width) const {
    const ScreenSize screen = context_->core.App().Screen();
    // A square screen counts as portrait. The orientation follows the screen even when an explicit
    // width is passed.
    const Orientation orientation =
        screen.width > screen.height ? Orientation::kLandscape : Orientation::kPortrait;
    return AdSize::GetAnchoredAdaptiveBannerAdSize(width == kFullWidth ? screen.width : width,
                                                   orientation);
}

bool GmaSdk::IsBannerShowing() const {
    for (const auto& weak : context_->banners) {
        if (auto banner = weak.lock(); banner && banner->IsShowing()) {
            return true;
        }
    }
    return false;
}

std::vector<BannerFrame> GmaSdk::ShowingBannerFrames(glm::vec2 screen) const {
    std::vector<BannerFrame> frames;
    for (const auto& weak : context_->banners) {
        // Entries whose view is gone fail to lock and are skipped; they are not removed from the
        // list here.
        if (auto banner = weak.lock(); banner && banner->IsShowing()) {
            frames.push_back(FrameOf(banner->size, banner->position, screen));
        }
    }
    return frames;
}

}  // namespace fo::gma
