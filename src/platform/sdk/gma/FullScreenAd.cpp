/*
 * Takes a loaded full-screen ad through its single show. ShowAd refuses or claims the ad, gives
 * the core a close and a click callback, and queues the opening events; the close callback leads
 * to Finish, which queues the reward and the closed event. The handlers and the destroyed flag
 * share a mutex because Raise reads them on delivery. Objects must be owned by a shared_ptr, since
 * showing and raising call shared_from_this.
 */
#include "platform/sdk/gma/FullScreenAd.h"

#include "platform/sdk/gma/GmaContext.h"

namespace fo::gma {

FullScreenAd::FullScreenAd(detail::AdInit init)
    : context_(std::move(init.context)),
      format_(init.format),
      adUnitId_(std::move(init.adUnitId)),
      responseInfo_(std::move(init.responseInfo)) {}

// Does not look at other ads: ShowAd can still refuse after a true result when another full-screen
// ad covers the screen.
bool FullScreenAd::CanShowAd() const {
    return !used_ && !IsDestroyed() && !context_.expired();
}

void FullScreenAd::SetFullScreenContentEvents(FullScreenContentEvents events) {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
}

void FullScreenAd::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    events_ = {};
}

bool FullScreenAd::IsDestroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

Future<void> FullScreenAd::ShowAd(UserEarnedRewardCallback onReward) {
    auto future = Future<void>::Make();
    auto context = context_.lock();
    if (!context) {
        future.Complete(kAdErrorCodeUninitialized, "The ads SDK has shut down.");
        return future;
    }
    sandbox::AssertMainThread(context->core);
    // Recorded ahead of the checks below, so refused shows appear in the record too.
    context->core.RecordRequest(
        sandbox::Network::Gma, std::string("show ") + sandbox::ToString(format_) + " " + adUnitId_);
    if (IsDestroyed()) {
        future.Complete(kAdErrorCodeNotReady, "The ad has been destroyed.");
        return future;
    }
    if (used_) {
        future.Complete(kAdErrorCodeAdAlreadyUsed, "The ad has already been shown.");
        return future;
    }
    // Checked before `used_` is set, so this ad stays unspent and can be shown once the other one
    // closes.
    if (context->core.Showing()) {
        FailToShow(
            context,
            {kAdErrorCodeNotReady, kErrorDomain, "Another full-screen ad is already showing."},
            future);
        return future;
    }
    // Set before the failure check, so an ad that fails to open is spent as well: a second ShowAd
    // gets kAdErrorCodeAdAlreadyUsed.
    used_ = true;
    const sandbox::FormatConfig& config = context->Config(format_);
    if (config.showFailure) {
        FailToShow(context, {kAdErrorCodeInternalError, kErrorDomain, config.showErrorMessage},
                   future);
        return future;
    }
    // The callbacks hold a strong reference, so the ad lives until the core lets go of them, even
    // if the caller drops its own pointer.
    auto self = shared_from_this();
    context->core.ShowFullScreen(
        {sandbox::Network::Gma, format_, adUnitId_, 0, 0},
        [self, onReward](sandbox::WatchOutcome outcome) { self->Finish(outcome, onReward); },
        [self] {
            self->Raise([](const auto& e) {
                if (e.onClicked)
                    e.onClicked();
            });
        });
    const AdValue paid = detail::PaidValueFor(format_);
    Raise([](const auto& e) {
        if (e.onOpened)
            e.onOpened();
    });
    Raise([](const auto& e) {
        if (e.onImpression)
            e.onImpression();
    });
    Raise([paid](const auto& e) {
        if (e.onPaid)
            e.onPaid(paid);
    });
    // Completion means the show has started; the close is reported only by the closed event.
    context->Deliver([future] { future.Complete(kAdErrorCodeNone, {}); });
    return future;
}

// Reports the failure through both the event and the future, unlike the destroyed and already-used
// refusals, which complete only the future.
void FullScreenAd::FailToShow(const std::shared_ptr<detail::GmaContext>& context, AdError error,
                              const Future<void>& future) {
    Raise([error](const auto& e) {
        if (e.onFailedToShow)
            e.onFailedToShow(error);
    });
    context->Deliver([future, error] { future.Complete(error.code, error.message); });
}

void FullScreenAd::Finish(sandbox::WatchOutcome outcome, const UserEarnedRewardCallback& onReward) {
    auto context = context_.lock();
    if (!context) {
        return;
    }
    const sandbox::FormatConfig& config = context->Config(format_);
    // Real SDKs have been seen to raise both the reward and the closed event twice.
    const int times = config.fault == sandbox::FaultMode::Duplicate ? 2 : 1;
    // The reward is queued before closed, so a closed handler can already know whether it was
    // earned. With the duplicate fault, a fully watched rewarded ad queues two rewards and then
    // two closed events.
    if (sandbox::IsRewardedKind(format_) && outcome == sandbox::WatchOutcome::Complete &&
        onReward) {
        const AdReward reward{config.rewardAmount, config.rewardType};
        auto self = shared_from_this();
        for (int i = 0; i < times; ++i) {
            context->Deliver([self, onReward, reward] {
                // The reward callback is not part of `events_` and so bypasses Raise; it needs its
                // own destroyed check.
                if (!self->IsDestroyed()) {
                    onReward(reward);
                }
            });
        }
    }
    for (int i = 0; i < times; ++i) {
        Raise([](const auto& e) {
            if (e.onClosed)
                e.onClosed();
        });
    }
}

void FullScreenAd::Raise(std::function<void(const FullScreenContentEvents&)> call) {
    auto context = context_.lock();
    if (!context) {
        return;
    }
    auto self = shared_from_this();
    context->Deliver([self, call = std::move(call)] {
        FullScreenContentEvents events;
        {
            std::lock_guard lock(self->mutex_);
            if (self->destroyed_) {
                return;
            }
            // Copied so that the handler runs without the lock and may itself call Destroy or
            // SetFullScreenContentEvents.
            events = self->events_;
        }
        call(events);
    });
}

}  // namespace fo::gma
