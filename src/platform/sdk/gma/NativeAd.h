#pragma once
// Native ads of the primary network: a loader for one unit id with a loaded and a failed
// listener, and the loaded ad's assets. The game draws native ads itself.

#include "platform/sdk/gma/AdError.h"
#include "platform/sdk/gma/AdTypes.h"
#include "platform/sdk/gma/GmaSdk.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace fo::gma {

class NativeAd {
public:
    NativeAd(std::string headline, std::string body, std::string callToAction,
             std::string advertiser, ResponseInfo responseInfo);

    const std::string& Headline() const { return headline_; }
    const std::string& Body() const { return body_; }
    const std::string& CallToAction() const { return callToAction_; }
    const std::string& Advertiser() const { return advertiser_; }
    ResponseInfo GetResponseInfo() const { return responseInfo_; }
    void Destroy() { destroyed_ = true; }
    bool IsDestroyed() const { return destroyed_; }

private:
    std::string headline_;
    std::string body_;
    std::string callToAction_;
    std::string advertiser_;
    ResponseInfo responseInfo_;
    std::atomic<bool> destroyed_ = false;
};

namespace detail {
struct NativeLoaderState {
    std::mutex mutex;
    std::function<void(std::shared_ptr<NativeAd>)> onLoaded;
    std::function<void(const AdError&)> onFailed;
    bool gone = false;  // the loader was destroyed: nothing more is raised
};
}  // namespace detail

class NativeAdLoader {
public:
    NativeAdLoader(GmaSdk& sdk, std::string adUnitId);
    ~NativeAdLoader();
    NativeAdLoader(const NativeAdLoader&) = delete;
    NativeAdLoader& operator=(const NativeAdLoader&) = delete;

    void SetOnNativeAdLoaded(std::function<void(std::shared_ptr<NativeAd>)> listener);
    void SetOnAdFailedToLoad(std::function<void(const AdError&)> listener);
    // One listener answers (none in the `neither` and `never` fault modes). A load while
    // one runs fails with kAdErrorCodeLoadInProgress.
    void LoadAd(const AdRequest& request);
    bool IsLoading() const { return *loading_; }
    const std::string& AdUnitId() const { return adUnitId_; }

private:
    void Fail(AdError error);

    std::weak_ptr<detail::GmaContext> context_;
    std::string adUnitId_;
    std::shared_ptr<detail::NativeLoaderState> state_;
    std::shared_ptr<bool> loading_ = std::make_shared<bool>(false);  // main thread
};

}  // namespace fo::gma
