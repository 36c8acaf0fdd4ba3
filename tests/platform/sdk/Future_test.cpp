/*
 * Checks that a future moves from pending to complete once, keeps its first answer, and runs its
 * callback whether attached before or after completion.
 */
#include "platform/sdk/gma/Future.h"

#include <gtest/gtest.h>

namespace fo::gma {
namespace {

TEST(Future, PendingUntilCompletedOnceThenKeepsTheFirstAnswer) {
    auto future = Future<int>::Make();
    EXPECT_EQ(future.Status(), kFutureStatusPending);
    EXPECT_EQ(future.Result(), nullptr);
    int calls = 0;
    future.OnCompletion([&](const Future<int>& f) {
        ++calls;
        EXPECT_EQ(*f.Result(), 7);
    });
    future.Complete(3, "first", 7);
    // Changes nothing: code 3, "first" and 7 stay, and the callback count remains 1.
    future.Complete(0, "second", 9);
    EXPECT_EQ(future.Status(), kFutureStatusComplete);
    EXPECT_EQ(future.Error(), 3);
    EXPECT_EQ(future.ErrorMessage(), "first");
    EXPECT_EQ(*future.Result(), 7);
    EXPECT_EQ(calls, 1);
}

TEST(Future, CallbackAttachedAfterCompletionRunsAtOnce) {
    auto future = Future<void>::Make();
    future.Complete(0, {});
    bool ran = false;
    future.OnCompletion([&](const Future<void>& f) { ran = f.Error() == 0; });
    EXPECT_TRUE(ran);
}

TEST(Future, DefaultIsInvalid) {
    // Only Make gives a pending future; a default one has its own status and a null result.
    Future<int> future;
    EXPECT_EQ(future.Status(), kFutureStatusInvalid);
    EXPECT_EQ(future.Result(), nullptr);
}

}  // namespace
}  // namespace fo::gma
