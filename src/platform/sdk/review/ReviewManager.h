#pragma once
// The app store's in-app review flow, shaped after the native review API: init, request a
// review flow, launch it, and a status the game polls once per frame. The sandbox store
// (ReviewStore) advances requests when their latency has passed and decides whether its
// dialog appears; launch completes either way, as on a phone. Main thread only.

#include "platform/sdk/review/ReviewTypes.h"

#include <memory>
#include <vector>

namespace fo::sandbox {
class SandboxCore;
}

namespace fo::review {

namespace detail {
struct FlowState {
    bool initialized = false;
    ReviewStatus status = ReviewStatus::kUnknown;
    ReviewErrorCode error = ReviewErrorCode::kNoError;
    bool reviewInfo = false;  // a completed request not launched yet
};
}  // namespace detail

class ReviewStore {
public:
    explicit ReviewStore(sandbox::SandboxCore& core);
    ~ReviewStore();
    ReviewStore(const ReviewStore&) = delete;
    ReviewStore& operator=(const ReviewStore&) = delete;

    // How many times the store's review dialog has appeared.
    int DialogsShown() const { return *dialogs_; }

    sandbox::SandboxCore& Core() { return core_; }
    std::shared_ptr<int> DialogCounter() { return dialogs_; }

private:
    sandbox::SandboxCore& core_;
    std::shared_ptr<int> dialogs_ = std::make_shared<int>(0);
};

class ReviewManager {
public:
    explicit ReviewManager(ReviewStore& store);

    ReviewErrorCode Init();
    // Starts a request (status kRequestFlowPending). kInvalidRequest while one runs,
    // kInitializationNeeded before Init.
    ReviewErrorCode RequestReviewFlow();
    // Needs a completed, not yet launched request; status kLaunchFlowPending.
    ReviewErrorCode LaunchReviewFlow();
    // The error of the running or last operation (kNoError while fine) and its status.
    ReviewErrorCode GetReviewStatus(ReviewStatus& status) const;
    void Destroy();

private:
    ReviewStore* store_;
    std::shared_ptr<detail::FlowState> state_ = std::make_shared<detail::FlowState>();
};

}  // namespace fo::review
