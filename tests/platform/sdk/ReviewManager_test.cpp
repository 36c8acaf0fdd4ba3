// The in-app review flow as the game drives it: request, poll each frame, launch, poll.

#include "SandboxFixture.h"

namespace fo::testing {
namespace {

using review::ReviewErrorCode;
using review::ReviewStatus;

class ReviewSandbox : public SandboxFixture {
protected:
    // Polls once per frame until the status is `wanted` or an error shows; returns the error.
    ReviewErrorCode PollUntil(review::ReviewManager& manager, ReviewStatus wanted, int& frames) {
        ReviewStatus status = ReviewStatus::kUnknown;
        // On return frames holds how many frames were run before the result: 0 if the first poll
        // already met it. The limit is 200 frames of 0.1 s, or 20 s.
        for (frames = 0; frames < 200; ++frames) {
            // Gives two answers at once: the error as its return value and the progress in status.
            ReviewErrorCode error = manager.GetReviewStatus(status);
            if (error != ReviewErrorCode::kNoError || status == wanted) {
                return error;
            }
            Frame(0.1);
        }
        // Running out of frames is reported as an error, so a test expecting kNoError fails
        // instead of passing on a stalled flow.
        return ReviewErrorCode::kInternalError;
    }
};

TEST_F(ReviewSandbox, RequestAndLaunchCompleteWhenPolled) {
    review::ReviewManager manager(sdk->Review());
    ASSERT_EQ(manager.Init(), ReviewErrorCode::kNoError);
    ASSERT_EQ(manager.RequestReviewFlow(), ReviewErrorCode::kNoError);
    ReviewStatus status;
    manager.GetReviewStatus(status);
    // Pending straight after the request, with no frame run in between.
    EXPECT_EQ(status, ReviewStatus::kRequestFlowPending);
    int frames = 0;
    EXPECT_EQ(PollUntil(manager, ReviewStatus::kRequestFlowCompleted, frames),
              ReviewErrorCode::kNoError);
    EXPECT_GE(frames, 4);  // 0.5 s of latency at 0.1 s a frame
    // Allowed only now that the request has completed, since the launch uses the info it obtained.
    ASSERT_EQ(manager.LaunchReviewFlow(), ReviewErrorCode::kNoError);
    EXPECT_EQ(PollUntil(manager, ReviewStatus::kLaunchFlowCompleted, frames),
              ReviewErrorCode::kNoError);
    EXPECT_EQ(sdk->Review().DialogsShown(), 1);
}

TEST_F(ReviewSandbox, LaunchCompletesEvenWhenTheStoreShowsNoDialog) {
    sdk->Config().review.showDialog = false;
    review::ReviewManager manager(sdk->Review());
    manager.Init();
    manager.RequestReviewFlow();
    int frames = 0;
    PollUntil(manager, ReviewStatus::kRequestFlowCompleted, frames);
    manager.LaunchReviewFlow();
    // The flow ends without an error whether or not a dialog appeared, so the game can't learn
    // from it that the player was asked.
    EXPECT_EQ(PollUntil(manager, ReviewStatus::kLaunchFlowCompleted, frames),
              ReviewErrorCode::kNoError);
    EXPECT_EQ(sdk->Review().DialogsShown(), 0);
}

TEST_F(ReviewSandbox, OutOfOrderCallsAreRefused) {
    review::ReviewManager manager(sdk->Review());
    EXPECT_EQ(manager.RequestReviewFlow(), ReviewErrorCode::kInitializationNeeded);
    manager.Init();
    // Initialised, but nothing has been requested yet, so there is no info to launch with.
    EXPECT_EQ(manager.LaunchReviewFlow(), ReviewErrorCode::kInvalidRequest);
    manager.RequestReviewFlow();
    // The first request is still pending, because no frame has run since it was made.
    EXPECT_EQ(manager.RequestReviewFlow(), ReviewErrorCode::kInvalidRequest);
    int frames = 0;
    PollUntil(manager, ReviewStatus::kRequestFlowCompleted, frames);
    manager.LaunchReviewFlow();
    PollUntil(manager, ReviewStatus::kLaunchFlowCompleted, frames);
    EXPECT_EQ(manager.LaunchReviewFlow(), ReviewErrorCode::kInvalidRequest);  // info used up
}

TEST_F(ReviewSandbox, RequestErrorsShowInThePolledStatus) {
    app.SetInternetReachable(false);
    review::ReviewManager offline(sdk->Review());
    offline.Init();
    offline.RequestReviewFlow();
    int frames = 0;
    // The error reaches the game through the poll, which ends on it before the wanted status is
    // ever seen.
    EXPECT_EQ(PollUntil(offline, ReviewStatus::kRequestFlowCompleted, frames),
              ReviewErrorCode::kNetworkError);

    // The connection is restored first, so that the network error can't hide the configured one.
    app.SetInternetReachable(true);
    sdk->Config().review.error = ReviewErrorCode::kPlayStoreNotFound;
    // A new manager starts without the failed request of the first.
    review::ReviewManager noStore(sdk->Review());
    noStore.Init();
    noStore.RequestReviewFlow();
    EXPECT_EQ(PollUntil(noStore, ReviewStatus::kRequestFlowCompleted, frames),
              ReviewErrorCode::kPlayStoreNotFound);
}

}  // namespace
}  // namespace fo::testing
