#pragma once
// The second ad network's SDK: initialise with a game id, load and show placements with
// listeners, and one banner. Listener calls always come on the main thread, through the
// engine's dispatcher during a later frame. A listener must stay alive until the SDK is
// gone or it has called ForgetListener: calls still queued for it are then dropped.

#include "platform/sdk/unityads/UnityAdsTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace fo::sandbox {
class SandboxCore;
}

namespace fo::unityads {

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct BannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

namespace detail {
struct UnityContext;
}

class UnityBanner {
public:
    explicit UnityBanner(std::shared_ptr<detail::UnityContext> context);

    void SetPosition(BannerPosition position);
    BannerPosition Position() const;
    // One of the two callbacks answers (none in the `neither` and `never` fault modes; in
    // `never` the banner loads all the same).
    void Load(const std::string& placementId, BannerLoadOptions options);
    // Shows a loaded banner (show callback); an unloaded one stays invisible.
    void Show(const std::string& placementId, BannerOptions options);
    // Hides it (hide callback); with destroy the loaded banner is released too.
    void Hide(bool destroy = false);
    bool IsLoaded() const;
    bool IsShowing() const;
    // The player taps the showing banner (click callback). False when it is not showing.
    bool SimulateClick();

private:
    std::shared_ptr<detail::UnityContext> context_;
};

class UnityAds {
public:
    explicit UnityAds(sandbox::SandboxCore& core);
    ~UnityAds();
    UnityAds(const UnityAds&) = delete;
    UnityAds& operator=(const UnityAds&) = delete;

    // Completes after the configured init latency, or fails (empty game id, no network,
    // `ads-config unityads init fail true`). Initialising again once up reports complete.
    void Initialize(const std::string& gameId, bool testMode,
                    IUnityAdsInitializationListener* listener);
    bool IsInitialized() const;
    bool IsTestMode() const;
    const std::string& GameId() const;

    // The placement's format comes from the configuration (SandboxConfig::PlacementFormat).
    void Load(const std::string& placementId, IUnityAdsLoadListener* listener = nullptr);
    // A loaded placement is used up by its show; load it again for the next one.
    void Show(const std::string& placementId, IUnityAdsShowListener* listener);
    bool IsPlacementLoaded(const std::string& placementId) const;

    UnityBanner& Banner() { return banner_; }
    const UnityBanner& Banner() const { return banner_; }

    template <typename Listener>
    void ForgetListener(const Listener* listener) {
        Forget(dynamic_cast<const void*>(listener));
    }

private:
    void Forget(const void* listener);

    std::shared_ptr<detail::UnityContext> context_;
    UnityBanner banner_;
};

}  // namespace fo::unityads
