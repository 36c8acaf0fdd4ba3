#pragma once
// What the primary network's full-screen formats share: a loaded, single-use ad with
// response information, a can-show query, a show that covers the screen until closed,
// destroy, and the events paid, impression, clicked, opened, closed and failed to show.

#include "platform/sdk/gma/AdError.h"
#include "platform/sdk/gma/AdTypes.h"
#include "platform/sdk/gma/Future.h"
#include "platform/sdk/gma/GmaSdk.h"
#include "platform/sdk/sandbox/AdFormat.h"
#include "platform/sdk/sandbox/SandboxConfig.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace fo::gma {

struct FullScreenContentEvents {
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToShow;
};

using UserEarnedRewardCallback = std::function<void(const AdReward&)>;

// A load's answer: an ad, or an error, or (fault mode) neither.
template <typename Ad>
struct AdLoadResult {
    std::shared_ptr<Ad> ad;
    AdError error;
    ResponseInfo responseInfo;
};

namespace detail {
struct GmaContext;
struct AdInit {
    std::weak_ptr<GmaContext> context;
    sandbox::AdFormat format;
    std::string adUnitId;
    ResponseInfo responseInfo;
};
}  // namespace detail

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& AdUnitId() const { return adUnitId_; }
    sandbox::AdFormat Format() const { return format_; }
    ResponseInfo GetResponseInfo() const { return responseInfo_; }
    // True until the ad has been shown (or has failed to open) or destroyed.
    bool CanShowAd() const;
    // Events raised from now on use these handlers; safe while events are in flight.
    void SetFullScreenContentEvents(FullScreenContentEvents events);
    // No event or reward is raised after this.
    void Destroy();
    bool IsDestroyed() const;

protected:
    explicit FullScreenAd(detail::AdInit init);
    // The shared show: refused at once (kAdErrorCodeAdAlreadyUsed, kAdErrorCodeNotReady)
    // or raised as opened, impression, paid, then the completed future; on close the
    // reward (rewarded kinds, watched to the end) and closed.
    Future<void> ShowAd(UserEarnedRewardCallback onReward);

private:
    void Raise(std::function<void(const FullScreenContentEvents&)> call);
    void FailToShow(const std::shared_ptr<detail::GmaContext>& context, AdError error,
                    const Future<void>& future);
    void Finish(sandbox::WatchOutcome outcome, const UserEarnedRewardCallback& onReward);

    std::weak_ptr<detail::GmaContext> context_;
    sandbox::AdFormat format_;
    std::string adUnitId_;
    ResponseInfo responseInfo_;
    bool used_ = false;  // main thread
    mutable std::mutex mutex_;
    FullScreenContentEvents events_;
    bool destroyed_ = false;
};

}  // namespace fo::gma
