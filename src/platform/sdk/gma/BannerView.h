#pragma once
// A banner view of the primary network: created for a unit id, size and position; load,
// show, hide, destroy; events loaded, load failed, paid, impression, clicked, full-screen
// opened and closed. Like the phone SDK, a view is visible once loaded unless hidden.

#include "platform/sdk/gma/AdError.h"
#include "platform/sdk/gma/AdTypes.h"
#include "platform/sdk/gma/Future.h"
#include "platform/sdk/gma/GmaSdk.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace fo::gma {

struct BannerViewEvents {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;  // the player opened the ad's full-screen page
    std::function<void()> onClosed;  // and came back
};

namespace detail {

struct GmaContext;

// Shared with callbacks in flight, so a view can go while its events are queued.
struct BannerState {
    std::string adUnitId;
    AdSize size;
    AdPosition position;
    // Main thread:
    bool loading = false;
    bool loaded = false;
    bool visible = true;
    bool impressionRecorded = false;
    ResponseInfo responseInfo;
    // Any thread, under the mutex:
    mutable std::mutex mutex;
    BannerViewEvents events;
    bool destroyed = false;

    BannerState(std::string id, AdSize s, AdPosition p)
        : adUnitId(std::move(id)), size(s), position(p) {}
    bool IsDestroyed() const {
        std::lock_guard lock(mutex);
        return destroyed;
    }
    bool IsShowing() const { return loaded && visible && !IsDestroyed(); }
};

}  // namespace detail

class BannerView {
public:
    BannerView(GmaSdk& sdk, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();  // destroys the view
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void SetEvents(BannerViewEvents events);
    // Answers through the future (result: the response) and the loaded / load-failed
    // events. Refused at once while a load runs (kAdErrorCodeLoadInProgress), before the
    // SDK is initialised, or after Destroy.
    Future<ResponseInfo> LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();

    bool IsLoaded() const { return state_->loaded; }
    bool IsVisible() const { return state_->visible; }
    bool IsShowing() const { return state_->IsShowing(); }
    bool IsDestroyed() const { return state_->IsDestroyed(); }
    const std::string& AdUnitId() const { return state_->adUnitId; }
    const AdSize& Size() const { return state_->size; }
    AdPosition Position() const { return state_->position; }
    ResponseInfo GetResponseInfo() const { return state_->responseInfo; }

    // The player taps the showing banner and comes back: clicked, opened, closed.
    // False when the banner is not showing.
    bool SimulateClick();

private:
    std::weak_ptr<detail::GmaContext> context_;
    std::shared_ptr<detail::BannerState> state_;
};

}  // namespace fo::gma
