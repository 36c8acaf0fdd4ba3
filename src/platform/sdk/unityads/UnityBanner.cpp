/*
 * Drives one banner whose state lives in the shared context, so copies of the handle act on the
 * same banner. Load waits out a simulated latency, asks the sandbox core for a verdict and sets
 * the loaded flag; Show then makes the banner visible, and Hide takes it away. Caller callbacks
 * are queued through the context's OnMain, not run inside these methods, so a caller sees its own
 * call return before the answer arrives.
 */
#include "platform/sdk/unityads/UnityAds.h"
#include "platform/sdk/unityads/UnityContext.h"

namespace fo::unityads {

UnityBanner::UnityBanner(std::shared_ptr<detail::UnityContext> context)
    : context_(std::move(context)) {}

void UnityBanner::SetPosition(BannerPosition position) {
    context_->banner.position = position;
}

BannerPosition UnityBanner::Position() const {
    return context_->banner.position;
}

void UnityBanner::Load(const std::string& placementId, BannerLoadOptions options) {
    sandbox::AssertMainThread(context_->core);
    context_->core.RecordRequest(sandbox::Network::UnityAds, "load banner " + placementId);
    // The refusal leaves the banner as it was, and its error is queued like the other answers.
    if (!context_->initialized) {
        if (options.errorCallback) {
            context_->OnMain([cb = options.errorCallback] { cb("Unity Ads is not initialized."); });
        }
        return;
    }
    context_->banner.placementId = placementId;
    // The delayed call holds the context weakly, so a pending load does not keep it alive. If the
    // context is gone when the latency ends, the load stops without a callback.
    std::weak_ptr<detail::UnityContext> weak = context_;
    const double latency =
        context_->core.LoadLatency(sandbox::Network::UnityAds, sandbox::AdFormat::Banner);
    context_->core.After(latency, [weak, options] {
        auto context = weak.lock();
        if (!context) {
            return;
        }
        const auto verdict =
            context->core.DecideLoad(sandbox::Network::UnityAds, sandbox::AdFormat::Banner, false);
        switch (verdict.outcome) {
            case sandbox::LoadOutcome::Never:
                context->banner.loaded = true;  // loaded, but the callback is lost
                return;
            case sandbox::LoadOutcome::Neither:
                return;
            case sandbox::LoadOutcome::Fill: {
                context->banner.loaded = true;
                // In the Duplicate fault mode one load queues its callback twice, so the caller's
                // handler has to cope with a repeat.
                const bool twice = context->Config(sandbox::AdFormat::Banner).fault ==
                                   sandbox::FaultMode::Duplicate;
                if (options.loadCallback) {
                    for (int i = 0; i < (twice ? 2 : 1); ++i) {
                        context->OnMain(options.loadCallback);
                    }
                }
                return;
            }
            case sandbox::LoadOutcome::Error:
            case sandbox::LoadOutcome::NetworkError:
                // A failed load also takes down a banner that was already showing, and it does so
                // without the hide callback.
                context->banner.loaded = false;
                context->banner.visible = false;
                if (options.errorCallback) {
                    context->OnMain([cb = options.errorCallback, message = verdict.errorMessage] {
                        cb(message);
                    });
                }
                return;
        }
    });
}

void UnityBanner::Show(const std::string& placementId, BannerOptions options) {
    sandbox::AssertMainThread(context_->core);
    auto& banner = context_->banner;
    // The callbacks are replaced even when the check below refuses the show, so a later click or
    // hide uses this newest set.
    banner.options = std::move(options);
    if (!banner.loaded || banner.placementId != placementId) {
        return;
    }
    banner.visible = true;
    if (banner.options.showCallback) {
        context_->OnMain(banner.options.showCallback);
    }
}

void UnityBanner::Hide(bool destroy) {
    auto& banner = context_->banner;
    // Remembered before the flag is cleared, so a second Hide in a row, or one on a banner that
    // was not shown, queues no hide callback.
    const bool wasVisible = banner.visible;
    banner.visible = false;
    if (destroy) {
        banner.loaded = false;
    }
    if (wasVisible && banner.options.hideCallback) {
        context_->OnMain(banner.options.hideCallback);
    }
}

bool UnityBanner::IsLoaded() const {
    return context_->banner.loaded;
}

bool UnityBanner::IsShowing() const {
    return context_->banner.loaded && context_->banner.visible;
}

bool UnityBanner::SimulateClick() {
    // A tap counts only on a showing banner; the result is true even when no click callback was
    // given.
    if (!IsShowing()) {
        return false;
    }
    if (context_->banner.options.clickCallback) {
        context_->OnMain(context_->banner.options.clickCallback);
    }
    return true;
}

}  // namespace fo::unityads
