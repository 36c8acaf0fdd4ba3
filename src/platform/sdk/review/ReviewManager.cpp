/*
 * Runs the review flow as a small state machine: Init, request, then launch, with the last two
 * finished later by the core's scheduler. Each step checks the shared flow state, marks itself
 * pending and schedules a callback that moves the status on, while the game polls GetReviewStatus.
 * A call refused by its checks returns its error without changing the stored state.
 */
#include "platform/sdk/review/ReviewManager.h"

#include "platform/sdk/sandbox/SandboxCore.h"

namespace fo::review {

ReviewStore::ReviewStore(sandbox::SandboxCore& core) : core_(core) {}
ReviewStore::~ReviewStore() = default;

ReviewManager::ReviewManager(ReviewStore& store) : store_(&store) {}

// Calling it again clears the stored error but leaves the status and any unused review info as
// they were.
ReviewErrorCode ReviewManager::Init() {
    sandbox::AssertMainThread(store_->Core());
    state_->initialized = true;
    state_->error = ReviewErrorCode::kNoError;
    return ReviewErrorCode::kNoError;
}

ReviewErrorCode ReviewManager::RequestReviewFlow() {
    sandbox::AssertMainThread(store_->Core());
    if (!state_->initialized) {
        return ReviewErrorCode::kInitializationNeeded;
    }
    // A request already completed does not block a new one; the status returns to pending and a
    // launch has to wait again.
    if (state_->status == ReviewStatus::kRequestFlowPending ||
        state_->status == ReviewStatus::kLaunchFlowPending) {
        return ReviewErrorCode::kInvalidRequest;
    }
    state_->status = ReviewStatus::kRequestFlowPending;
    state_->error = ReviewErrorCode::kNoError;
    sandbox::SandboxCore& core = store_->Core();
    std::weak_ptr<detail::FlowState> weak = state_;
    core.After(core.Config().review.latency, [weak, &core] {
        auto state = weak.lock();
        // Destroy drops the state this points to, so a callback from before it finds nothing to
        // lock and changes nothing.
        if (!state || state->status != ReviewStatus::kRequestFlowPending) {
            return;
        }
        // The configured error wins over an unreachable network, which is reported only when no
        // error is configured.
        ReviewErrorCode error = core.Config().review.error;
        if (error == ReviewErrorCode::kNoError && !core.IsReachable()) {
            error = ReviewErrorCode::kNetworkError;
        }
        if (error != ReviewErrorCode::kNoError) {
            // Back to unknown, so a launch is refused until a new request succeeds.
            state->status = ReviewStatus::kUnknown;
            state->error = error;
            return;
        }
        state->status = ReviewStatus::kRequestFlowCompleted;
        state->reviewInfo = true;
    });
    return ReviewErrorCode::kNoError;
}

ReviewErrorCode ReviewManager::LaunchReviewFlow() {
    sandbox::AssertMainThread(store_->Core());
    if (!state_->initialized) {
        return ReviewErrorCode::kInitializationNeeded;
    }
    if (state_->status != ReviewStatus::kRequestFlowCompleted || !state_->reviewInfo) {
        return ReviewErrorCode::kInvalidRequest;
    }
    state_->reviewInfo = false;  // one launch per request, as the review info is single-use
    state_->status = ReviewStatus::kLaunchFlowPending;
    sandbox::SandboxCore& core = store_->Core();
    std::weak_ptr<detail::FlowState> weak = state_;
    // The counter is captured by shared pointer, so counting does not depend on the store object
    // still existing.
    core.After(core.Config().review.latency, [weak, &core, dialogs = store_->DialogCounter()] {
        auto state = weak.lock();
        if (!state || state->status != ReviewStatus::kLaunchFlowPending) {
            return;
        }
        // The store decides whether its dialog appears; the flow completes either way and
        // never tells whether the player reviewed.
        if (core.Config().review.showDialog) {
            ++*dialogs;
        }
        state->status = ReviewStatus::kLaunchFlowCompleted;
    });
    return ReviewErrorCode::kNoError;
}

ReviewErrorCode ReviewManager::GetReviewStatus(ReviewStatus& status) const {
    status = state_->status;
    return state_->error;
}

// Replacing the state, rather than resetting its fields, cuts off callbacks still scheduled for
// the old one. Init is needed again afterwards.
void ReviewManager::Destroy() {
    state_ = std::make_shared<detail::FlowState>();
}

}  // namespace fo::review
