/*
 * Runs a banner's loading, visibility and events against the sandbox context. LoadAd schedules a
 * load whose verdict reaches Finish, which updates the shared BannerState and queues the events
 * and the future's completion through the context. The impression and paid events come once per
 * fill, from Finish if the banner is visible then, or else from a later Show. Queued callbacks own
 * the state jointly with the view, so they can outlive it, and Raise drops them once the view is
 * destroyed.
 */
#include "platform/sdk/gma/BannerView.h"

#include "platform/sdk/gma/GmaContext.h"

namespace fo::gma {
namespace {

using detail::BannerState;
using detail::GmaContext;
using State = std::shared_ptr<BannerState>;

// Handlers are looked up on delivery, not when the event is queued, so a SetEvents call in between
// decides who receives it.
void Raise(GmaContext& context, const State& state,
           std::function<void(const BannerViewEvents&)> call) {
    context.Deliver([state, call = std::move(call)] {
        BannerViewEvents events;
        {
            std::lock_guard lock(state->mutex);
            if (state->destroyed) {
                return;
            }
            // Copied under the lock and called after it is released: a handler may call SetEvents
            // or Destroy, which take this same non-recursive mutex and would otherwise deadlock.
            events = state->events;
        }
        call(events);
    });
}

void RecordImpressionIfShown(GmaContext& context, const State& state) {
    if (!state->IsShowing() || state->impressionRecorded) {
        return;
    }
    // Set before the events are queued, so hiding and showing the banner again does not count a
    // second impression. The next fill clears it in Finish.
    state->impressionRecorded = true;
    const AdValue paid = detail::PaidValueFor(sandbox::AdFormat::Banner);
    Raise(context, state, [](const auto& e) {
        if (e.onImpression)
            e.onImpression();
    });
    Raise(context, state, [paid](const auto& e) {
        if (e.onPaid)
            e.onPaid(paid);
    });
}

void Finish(GmaContext& context, const State& state, const sandbox::LoadVerdict& verdict,
            const Future<ResponseInfo>& future) {
    // Cleared ahead of every early return, so even a load that never answers does not make later
    // LoadAd calls fail with kAdErrorCodeLoadInProgress.
    state->loading = false;
    if (state->IsDestroyed()) {
        return;
    }
    switch (verdict.outcome) {
        case sandbox::LoadOutcome::Never:
            return;
        // The future completes without an error but with an empty response, and no event is
        // raised; `loaded` keeps its earlier value. A code of kAdErrorCodeNone is therefore no
        // proof of a fill.
        case sandbox::LoadOutcome::Neither:
            context.Deliver([future] { future.Complete(kAdErrorCodeNone, {}, ResponseInfo{}); });
            return;
        case sandbox::LoadOutcome::Fill: {
            state->loaded = true;
            state->impressionRecorded = false;
            state->responseInfo = context.NextResponse();
            // The duplicate fault repeats only the loaded event; the future still completes once.
            const int times =
                context.Config(sandbox::AdFormat::Banner).fault == sandbox::FaultMode::Duplicate
                    ? 2
                    : 1;
            for (int i = 0; i < times; ++i) {
                Raise(context, state, [](const auto& e) {
                    if (e.onLoaded)
                        e.onLoaded();
                });
            }
            const ResponseInfo info = state->responseInfo;
            context.Deliver([future, info] { future.Complete(kAdErrorCodeNone, {}, info); });
            // Queued after the loaded event and the future. For a hidden banner this does nothing,
            // and Show records the impression later.
            RecordImpressionIfShown(context, state);
            return;
        }
        case sandbox::LoadOutcome::Error:
        case sandbox::LoadOutcome::NetworkError: {
            // A failed reload also ends the showing state of an earlier fill, so SimulateClick
            // returns false until the next fill.
            state->loaded = false;
            const AdError error = detail::ErrorFor(verdict);
            Raise(context, state, [error](const auto& e) {
                if (e.onLoadFailed)
                    e.onLoadFailed(error);
            });
            context.Deliver([future, error] { future.Complete(error.code, error.message, {}); });
            return;
        }
    }
}

}  // namespace

BannerView::BannerView(GmaSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : context_(sdk.Context()),
      state_(std::make_shared<BannerState>(std::move(adUnitId), size, position)) {
    sandbox::AssertMainThread(sdk.Context()->core);
    auto& banners = sdk.Context()->banners;
    // The context's list holds weak references and does not keep banners alive; dropping expired
    // ones on each construction stops it from growing.
    std::erase_if(banners, [](const auto& weak) { return weak.expired(); });
    banners.push_back(state_);
}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::SetEvents(BannerViewEvents events) {
    std::lock_guard lock(state_->mutex);
    state_->events = std::move(events);
}

Future<ResponseInfo> BannerView::LoadAd(const AdRequest&) {
    auto future = Future<ResponseInfo>::Make();
    auto context = context_.lock();
    // Each refusal below completes the future before returning it and raises no load-failed event.
    if (!context) {
        future.Complete(kAdErrorCodeUninitialized, "The ads SDK has shut down.", {});
        return future;
    }
    sandbox::AssertMainThread(context->core);
    if (state_->IsDestroyed()) {
        future.Complete(kAdErrorCodeNotReady, "The banner view has been destroyed.", {});
        return future;
    }
    if (!context->initialized) {
        future.Complete(kAdErrorCodeUninitialized,
                        "The Mobile Ads SDK has not finished initializing.", {});
        return future;
    }
    if (state_->loading) {
        future.Complete(kAdErrorCodeLoadInProgress, "A banner load is already in progress.", {});
        return future;
    }
    state_->loading = true;
    // The pending load holds the context weakly, so it does not prolong the SDK's life, but holds
    // the state strongly, so Finish can run after the view is gone.
    std::weak_ptr<GmaContext> weak = context;
    State state = state_;
    context->ScheduleLoad(sandbox::AdFormat::Banner, state_->adUnitId,
                          [weak, state, future](const sandbox::LoadVerdict& verdict) {
                              if (auto context = weak.lock()) {
                                  Finish(*context, state, verdict, future);
                              }
                          });
    return future;
}

void BannerView::Show() {
    state_->visible = true;
    if (auto context = context_.lock()) {
        RecordImpressionIfShown(*context, state_);
    }
}

void BannerView::Hide() {
    state_->visible = false;
}

void BannerView::SetPosition(AdPosition position) {
    state_->position = position;
}

// The flag and the handlers change under one lock, so a delivery sees both or neither. A running
// load is not cancelled; Finish checks the flag. Calling this again, as the destructor does,
// changes nothing more.
void BannerView::Destroy() {
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
    state_->events = {};
}

bool BannerView::SimulateClick() {
    auto context = context_.lock();
    if (!context || !state_->IsShowing()) {
        return false;
    }
    // Three separate deliveries: if the clicked handler destroys the view, opened and closed are
    // dropped. True means the events were queued, not that they have been handled.
    Raise(*context, state_, [](const auto& e) {
        if (e.onClicked)
            e.onClicked();
    });
    Raise(*context, state_, [](const auto& e) {
        if (e.onOpened)
            e.onOpened();
    });
    Raise(*context, state_, [](const auto& e) {
        if (e.onClosed)
            e.onClosed();
    });
    return true;
}

}  // namespace fo::gma
