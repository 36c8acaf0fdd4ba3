#pragma once
// The primary ad network's SDK object, shaped after the Google Mobile Ads C++ SDK:
// initialisation with a future, the two options the game sets, the main-thread dispatcher,
// and the adaptive banner size. Ad objects (BannerView, InterstitialAd, RewardedAd,
// RewardedInterstitialAd, AppOpenAd, NativeAdLoader) are made against it.
// Main thread only; callbacks come on the SDK's worker thread unless
// SetRaiseAdEventsOnMainThread(true), then through the dispatcher during a later frame.

#include "platform/engine/MainThreadDispatcher.h"
#include "platform/sdk/gma/AdTypes.h"
#include "platform/sdk/gma/BannerFrame.h"
#include "platform/sdk/gma/Future.h"

#include <memory>
#include <vector>

namespace fo::sandbox {
class SandboxCore;
}

namespace fo::gma {

namespace detail {
struct GmaContext;
}

class GmaSdk {
public:
    // Width argument of the adaptive size: the whole screen's width.
    static constexpr int kFullWidth = -1;

    explicit GmaSdk(sandbox::SandboxCore& core);
    ~GmaSdk();
    GmaSdk(const GmaSdk&) = delete;
    GmaSdk& operator=(const GmaSdk&) = delete;

    // Every call asks again and gets its own future, completed after the configured init
    // latency with the adapters' status. Loads made before the first completion fail with
    // kAdErrorCodeUninitialized.
    Future<AdapterInitializationStatus> Initialize();
    bool IsInitialized() const;

    // iOS: the app is paused while a full-screen ad covers it. Recorded; the desktop
    // sandbox does not pause the engine.
    void SetIOSAppPauseOnBackground(bool pause);
    bool IOSAppPauseOnBackground() const;
    // Raise ad events and completions through the dispatcher instead of the worker.
    void SetRaiseAdEventsOnMainThread(bool raise);
    bool RaiseAdEventsOnMainThread() const;

    // The SDK's main-thread dispatcher: the engine's. Actions run during a later frame.
    MainThreadDispatcher& Dispatcher();

    // Orientation from the app's current screen; kFullWidth means the screen's width.
    AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSize(int width) const;

    // Any loaded, visible banner view (`expect ad-showing banner`).
    bool IsBannerShowing() const;
    // Where every loaded, visible banner view sits on a screen of that size, oldest first.
    std::vector<BannerFrame> ShowingBannerFrames(glm::vec2 screen) const;

    const std::shared_ptr<detail::GmaContext>& Context() const { return context_; }

private:
    std::shared_ptr<detail::GmaContext> context_;
};

}  // namespace fo::gma
