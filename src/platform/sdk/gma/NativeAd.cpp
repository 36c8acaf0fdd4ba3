/*
 * Loads native ads for one unit id and reports a fill or an error to the loader's listeners.
 * LoadAd either refuses at once or schedules a load, whose verdict becomes an ad or an error and
 * goes through RaiseLoaded or RaiseFailed to the context's callback thread. The listeners and the
 * gone flag live in a mutex-guarded state block that pending callbacks share, so they can run
 * after the loader is destroyed. The loading flag is shared too but has no lock, so it must stay
 * on the main thread.
 */
#include "platform/sdk/gma/NativeAd.h"

#include "platform/sdk/gma/GmaContext.h"

#include <fmt/format.h>

namespace fo::gma {
namespace {

using State = std::shared_ptr<detail::NativeLoaderState>;

// The listener is looked up at delivery, so one set after the load began still gets the ad. It is
// copied under the lock and called outside it, because a listener that sets a new listener would
// otherwise deadlock on the same mutex.
void RaiseLoaded(detail::GmaContext& context, const State& state, std::shared_ptr<NativeAd> ad) {
    context.Deliver([state, ad] {
        std::function<void(std::shared_ptr<NativeAd>)> listener;
        {
            std::lock_guard lock(state->mutex);
            if (state->gone) {
                return;
            }
            listener = state->onLoaded;
        }
        if (listener) {
            listener(ad);
        }
    });
}

// Same locking and late lookup as RaiseLoaded, for the failure listener.
void RaiseFailed(detail::GmaContext& context, const State& state, AdError error) {
    context.Deliver([state, error] {
        std::function<void(const AdError&)> listener;
        {
            std::lock_guard lock(state->mutex);
            if (state->gone) {
                return;
            }
            listener = state->onFailed;
        }
        if (listener) {
            listener(error);
        }
    });
}

}  // namespace

NativeAd::NativeAd(std::string headline, std::string body, std::string callToAction,
                   std::string advertiser, ResponseInfo responseInfo)
    : headline_(std::move(headline)),
      body_(std::move(body)),
      callToAction_(std::move(callToAction)),
      advertiser_(std::move(advertiser)),
      responseInfo_(std::move(responseInfo)) {}

NativeAdLoader::NativeAdLoader(GmaSdk& sdk, std::string adUnitId)
    : context_(sdk.Context()),
      adUnitId_(std::move(adUnitId)),
      state_(std::make_shared<detail::NativeLoaderState>()) {}

NativeAdLoader::~NativeAdLoader() {
    // Deliveries queued earlier hold their own reference to the state; one that takes the lock
    // after this sees the flag and drops its event.
    std::lock_guard lock(state_->mutex);
    state_->gone = true;
}

void NativeAdLoader::SetOnNativeAdLoaded(std::function<void(std::shared_ptr<NativeAd>)> listener) {
    std::lock_guard lock(state_->mutex);
    state_->onLoaded = std::move(listener);
}

void NativeAdLoader::SetOnAdFailedToLoad(std::function<void(const AdError&)> listener) {
    std::lock_guard lock(state_->mutex);
    state_->onFailed = std::move(listener);
}

// Refusals take the same delivery path as a scheduled load's errors. With the context gone there
// is nothing to deliver through, so the error is dropped.
void NativeAdLoader::Fail(AdError error) {
    if (auto context = context_.lock()) {
        RaiseFailed(*context, state_, std::move(error));
    }
}

void NativeAdLoader::LoadAd(const AdRequest&) {
    auto context = context_.lock();
    if (!context) {
        return;
    }
    sandbox::AssertMainThread(context->core);
    if (!context->initialized) {
        Fail({kAdErrorCodeUninitialized, kErrorDomain,
              "The Mobile Ads SDK has not finished initializing."});
        return;
    }
    // Refusing leaves the flag set, since it belongs to the load still running, which will answer
    // separately.
    if (*loading_) {
        Fail(
            {kAdErrorCodeLoadInProgress, kErrorDomain, "A native ad load is already in progress."});
        return;
    }
    *loading_ = true;
    std::weak_ptr<detail::GmaContext> weak = context;
    // The state and the flag are captured by shared pointer, as the loader may be destroyed before
    // the latency ends. The flag is cleared before the verdict is looked at, so the outcomes that
    // raise nothing also let the next load start.
    context->ScheduleLoad(
        sandbox::AdFormat::Native, adUnitId_,
        [weak, state = state_, loading = loading_](const sandbox::LoadVerdict& verdict) {
            *loading = false;
            auto context = weak.lock();
            if (!context) {
                return;
            }
            switch (verdict.outcome) {
                case sandbox::LoadOutcome::Never:
                case sandbox::LoadOutcome::Neither:
                    return;
                case sandbox::LoadOutcome::Fill: {
                    ResponseInfo info = context->NextResponse();
                    auto ad = std::make_shared<NativeAd>(
                        "Field Ops Sandbox Ad",
                        fmt::format("A sandbox native ad ({}).", info.responseId), "Install",
                        "Sandbox Advertiser", info);
                    // In the duplicate fault mode the listener gets the same ad object twice, with
                    // one response id, not two separate ads.
                    const int times = context->Config(sandbox::AdFormat::Native).fault ==
                                              sandbox::FaultMode::Duplicate
                                          ? 2
                                          : 1;
                    for (int i = 0; i < times; ++i) {
                        RaiseLoaded(*context, state, ad);
                    }
                    return;
                }
                case sandbox::LoadOutcome::Error:
                case sandbox::LoadOutcome::NetworkError:
                    RaiseFailed(*context, state, detail::ErrorFor(verdict));
                    return;
            }
        });
}

}  // namespace fo::gma
