/*
 * One routine carries a review from start to end: set up the manager, request the flow, wait,
 * launch it, wait again. A single error value runs through all the steps, and each goes ahead only
 * while it is still kNoError.
 */
#include "extras/InAppReview.h"

#include "platform/engine/Log.h"

using fo::review::ReviewErrorCode;
using fo::review::ReviewStatus;

void InAppReview::ShowInAppReview() {
    StartRoutine(RequestAndLaunchReview());
}

fo::Routine InAppReview::RequestAndLaunchReview() {
    // The routine owns its manager, so it lives across every wait and is released on whichever
    // exit is taken. An empty factory is tested first because calling it would throw.
    std::unique_ptr<ReviewClient> reviewManager = clients_ ? clients_() : nullptr;
    if (!reviewManager) {
        fo::Log::Error("InAppReview: no review manager is available; no review");
        co_return;
    }
    ReviewErrorCode error = reviewManager->Init();
    if (error == ReviewErrorCode::kNoError) {
        error = reviewManager->RequestReviewFlow();
    }
    ReviewStatus status = ReviewStatus::kUnknown;
    if (error == ReviewErrorCode::kNoError) {
        // The wait writes its results into this routine's own error and status, which stay alive
        // while it is suspended here.
        co_await WaitWhilePending(*reviewManager, ReviewStatus::kRequestFlowPending, error, status);
    }
    if (error == ReviewErrorCode::kNoError && status != ReviewStatus::kRequestFlowCompleted) {
        error = ReviewErrorCode::kInternalError;  // the request ended without a review flow
    }
    if (error != ReviewErrorCode::kNoError) {
        fo::Log::Warningf("InAppReview: the review flow request failed: {}",
                          fo::review::ToString(error));
        co_return;
    }
    error = reviewManager->LaunchReviewFlow();
    if (error == ReviewErrorCode::kNoError) {
        co_await WaitWhilePending(*reviewManager, ReviewStatus::kLaunchFlowPending, error, status);
    }
    if (error != ReviewErrorCode::kNoError) {
        fo::Log::Warningf("InAppReview: the review flow launch failed: {}",
                          fo::review::ToString(error));
        co_return;
    }
    co_await fo::NextFrame();
    fo::Log::Info("InAppReview: the review flow finished");
}

fo::Routine InAppReview::WaitWhilePending(const ReviewClient& client, ReviewStatus pending,
                                          ReviewErrorCode& error, ReviewStatus& status) {
    for (;;) {
        // The first poll comes before any wait, so a step that has already ended costs no extra
        // frame.
        error = client.GetReviewStatus(status);
        if (error != ReviewErrorCode::kNoError || status != pending) {
            co_return;
        }
        co_await fo::NextFrame();
    }
}
