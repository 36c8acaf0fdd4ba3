/*
 * Plays the Unity Ads calls against the sandbox core: Initialize, Load and Show each record the
 * request, register the listener, then either report a refusal or start the work. Initialize and
 * Load finish in a later Update, while Show takes the screen at once and reports again on click
 * and close. Their state sits in a shared context that delayed work holds weakly. Initialize has
 * to complete before Load is accepted, and Show needs a placement that is marked as loaded.
 */
#include "platform/sdk/unityads/UnityAds.h"

#include "platform/sdk/unityads/UnityContext.h"

#include <fmt/format.h>

namespace fo::unityads {
namespace {

using sandbox::AdFormat;
using sandbox::LoadOutcome;

UnityAdsShowCompletionState StateFor(sandbox::WatchOutcome outcome) {
    switch (outcome) {
        case sandbox::WatchOutcome::Complete:
            return UnityAdsShowCompletionState::kCompleted;
        case sandbox::WatchOutcome::Skip:
            return UnityAdsShowCompletionState::kSkipped;
        case sandbox::WatchOutcome::Unknown:
            return UnityAdsShowCompletionState::kUnknown;
    }
    // Reached only by a value outside the enumerators, which counts as unknown.
    return UnityAdsShowCompletionState::kUnknown;
}

// Turns the core's verdict into the loaded set, which Show consults, and at most one callback. The
// set is changed before the listener is notified, so a listener that calls Show at once finds the
// placement ready.
void FinishLoad(detail::UnityContext& context, const std::string& placementId,
                detail::UnityContext::Target<IUnityAdsLoadListener> listener,
                const sandbox::LoadVerdict& verdict) {
    switch (verdict.outcome) {
        case LoadOutcome::Never:
            // The ad arrives but its callback is lost.
            context.loaded.insert(placementId);
            return;
        // Neither the set nor the listener is touched, so a placement loaded earlier stays ready.
        case LoadOutcome::Neither:
            return;
        case LoadOutcome::Fill:
            context.loaded.insert(placementId);
            context.Notify(listener, [placementId](IUnityAdsLoadListener& l) {
                l.OnUnityAdsAdLoaded(placementId);
            });
            return;
        case LoadOutcome::Error:
        case LoadOutcome::NetworkError: {
            // A failed reload also takes away readiness left by an earlier load of this placement.
            context.loaded.erase(placementId);
            // A lost connection is reported as an internal error. Otherwise the configured code is
            // used, and one that does not parse becomes kNoFill.
            const UnityAdsLoadError error = verdict.outcome == LoadOutcome::NetworkError
                                                ? UnityAdsLoadError::kInternalError
                                                : ParseUnityAdsLoadError(verdict.errorCode)
                                                      .value_or(UnityAdsLoadError::kNoFill);
            const std::string message = verdict.errorMessage;
            context.Notify(listener, [placementId, error, message](IUnityAdsLoadListener& l) {
                l.OnUnityAdsFailedToLoad(placementId, error, message);
            });
            return;
        }
    }
}

}  // namespace

// banner_ is built from context_, so context_ has to be declared before it in the class.
UnityAds::UnityAds(sandbox::SandboxCore& core)
    : context_(std::make_shared<detail::UnityContext>(core)), banner_(context_) {}

UnityAds::~UnityAds() = default;

void UnityAds::Initialize(const std::string& gameId, bool testMode,
                          IUnityAdsInitializationListener* listener) {
    sandbox::AssertMainThread(context_->core);
    context_->core.RecordRequest(sandbox::Network::UnityAds, "initialize");
    auto target = context_->Remember(listener);
    // An empty ID is refused without waiting for the latency, and the state of an earlier
    // initialisation stays as it was.
    if (gameId.empty()) {
        context_->Notify(target, [](IUnityAdsInitializationListener& l) {
            l.OnInitializationFailed(UnityAdsInitializationError::kInvalidArgument,
                                     "Game ID is empty.");
        });
        return;
    }
    const auto& init = context_->core.Config().Init(sandbox::Network::UnityAds);
    // The operation may come due after this object has gone; a weak pointer lets it notice that
    // and stop instead of keeping the context alive.
    std::weak_ptr<detail::UnityContext> weak = context_;
    // A repeated call after success skips the latency but still completes through the scheduler,
    // so its listener is answered in a later Update.
    context_->core.After(
        context_->initialized ? 0.0 : init.latency, [weak, gameId, testMode, target] {
            auto context = weak.lock();
            if (!context) {
                return;
            }
            // Settings and connection are looked at when the latency has passed. If two calls
            // overlap and the first succeeds, the second finds `initialized` set, skips both
            // failure checks and replaces the game ID and test mode.
            const auto& config = context->core.Config().Init(sandbox::Network::UnityAds);
            std::string failure;
            if (!context->initialized && !context->core.IsReachable()) {
                failure = "Network error: no connection.";
            } else if (!context->initialized && config.fail) {
                failure = config.errorMessage;
            }
            if (!failure.empty()) {
                context->Notify(target, [failure](IUnityAdsInitializationListener& l) {
                    l.OnInitializationFailed(UnityAdsInitializationError::kInternalError, failure);
                });
                return;
            }
            context->initialized = true;
            context->gameId = gameId;
            context->testMode = testMode;
            context->Notify(
                target, [](IUnityAdsInitializationListener& l) { l.OnInitializationComplete(); });
        });
}

bool UnityAds::IsInitialized() const {
    return context_->initialized;
}
bool UnityAds::IsTestMode() const {
    return context_->testMode;
}
const std::string& UnityAds::GameId() const {
    return context_->gameId;
}

void UnityAds::Load(const std::string& placementId, IUnityAdsLoadListener* listener) {
    sandbox::AssertMainThread(context_->core);
    context_->core.RecordRequest(sandbox::Network::UnityAds, "load " + placementId);
    auto target = context_->Remember(listener);
    // Captures by reference, which is fine as it is called only before Load returns; the inner
    // callback copies what it needs because it may run later.
    auto fail = [&](UnityAdsLoadError error, std::string message) {
        context_->Notify(target, [placementId, error, message](IUnityAdsLoadListener& l) {
            l.OnUnityAdsFailedToLoad(placementId, error, message);
        });
    };
    if (!context_->initialized) {
        fail(UnityAdsLoadError::kInitializeFailed, "Unity Ads is not initialized.");
        return;
    }
    const AdFormat format = context_->core.Config().PlacementFormat(placementId);
    // The format comes from the sandbox configuration, not from the caller, so a placement set up
    // as a banner is turned away here before any latency.
    if (format == AdFormat::Banner) {
        fail(UnityAdsLoadError::kInvalidArgument,
             fmt::format("Placement {} is a banner placement: load it through the banner.",
                         placementId));
        return;
    }
    std::weak_ptr<detail::UnityContext> weak = context_;
    // The latency is drawn now, but DecideLoad runs when it has passed, so a connection lost in
    // between fails the load. The `false` leaves fault mode and fill rate in force.
    context_->core.After(
        context_->core.LoadLatency(sandbox::Network::UnityAds, format),
        [weak, placementId, target, format] {
            if (auto context = weak.lock()) {
                FinishLoad(*context, placementId, target,
                           context->core.DecideLoad(sandbox::Network::UnityAds, format, false));
            }
        });
}

void UnityAds::Show(const std::string& placementId, IUnityAdsShowListener* listener) {
    sandbox::AssertMainThread(context_->core);
    context_->core.RecordRequest(sandbox::Network::UnityAds, "show " + placementId);
    auto target = context_->Remember(listener);
    auto fail = [&](UnityAdsShowError error, std::string message) {
        context_->Notify(target, [placementId, error, message](IUnityAdsShowListener& l) {
            l.OnUnityAdsShowFailure(placementId, error, message);
        });
    };
    if (!context_->initialized) {
        fail(UnityAdsShowError::kNotInitialized, "Unity Ads is not initialized.");
        return;
    }
    if (!context_->loaded.contains(placementId)) {
        fail(UnityAdsShowError::kNotReady, fmt::format("Placement {} is not ready.", placementId));
        return;
    }
    // Tested before the placement is removed from the set, so an ad refused because another is
    // showing stays ready for a later Show.
    if (context_->core.Showing()) {
        fail(UnityAdsShowError::kAlreadyShowing, "Another ad is already showing.");
        return;
    }
    // One load pays for one show: the ad is used up here even if the configured failure below
    // stops it.
    context_->loaded.erase(placementId);
    const AdFormat format = context_->core.Config().PlacementFormat(placementId);
    const sandbox::FormatConfig& config = context_->Config(format);
    if (config.showFailure) {
        fail(UnityAdsShowError::kVideoPlayerError, config.showErrorMessage);
        return;
    }
    std::weak_ptr<detail::UnityContext> weak = context_;
    // The returned serial is not needed, since the screen was found free above. The zeros are
    // placeholders at least for the show time, which the core fills in.
    context_->core.ShowFullScreen(
        {sandbox::Network::UnityAds, format, placementId, 0, 0},
        [weak, placementId, target, format](sandbox::WatchOutcome outcome) {
            auto context = weak.lock();
            if (!context) {
                return;
            }
            const auto state = StateFor(outcome);
            // The fault mode is read as the ad closes; Duplicate sends the completion twice, to
            // exercise listeners that must cope with a repeat.
            const int times =
                context->Config(format).fault == sandbox::FaultMode::Duplicate ? 2 : 1;
            for (int i = 0; i < times; ++i) {
                context->Notify(target, [placementId, state](IUnityAdsShowListener& l) {
                    l.OnUnityAdsShowComplete(placementId, state);
                });
            }
        },
        [weak, placementId, target] {
            if (auto context = weak.lock()) {
                context->Notify(target, [placementId](IUnityAdsShowListener& l) {
                    l.OnUnityAdsShowClick(placementId);
                });
            }
        });
    // Sent once the ad has the screen. The timed close goes through the scheduler, so it cannot
    // come before this start.
    context_->Notify(
        target, [placementId](IUnityAdsShowListener& l) { l.OnUnityAdsShowStart(placementId); });
}

bool UnityAds::IsPlacementLoaded(const std::string& placementId) const {
    return context_->loaded.contains(placementId);
}

// The pointer serves only as a key and is not followed, so a listener may pass itself while it is
// being destroyed; an unknown one changes nothing.
void UnityAds::Forget(const void* listener) {
    context_->listeners.erase(listener);
}

}  // namespace fo::unityads
