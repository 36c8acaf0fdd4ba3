/*
 * Checks the two parts that decide when and where callbacks run: a worker that runs posted jobs in
 * order on another thread, and a scheduler that runs operations once their time is due. Gates hold
 * a job at a known point, so the threaded tests do not depend on sleeps.
 */
#include "platform/sdk/sandbox/CallbackWorker.h"
#include "platform/sdk/sandbox/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace fo::sandbox {
namespace {

// A one-shot gate a job can wait on.
class Gate {
public:
    void Open() {
        {
            // Changing the flag under the lock keeps a waiter from missing the wake-up between its
            // check and its sleep.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        // The condition lets a wait on an already open gate return at once, and ignores spurious
        // wake-ups.
        cv_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

TEST(CallbackWorker, RunsJobsInOrderOffTheCallingThread) {
    CallbackWorker worker;
    // Needs no lock as long as jobs run one at a time and WaitIdle returns only after the last.
    std::vector<int> order;
    std::atomic<bool> onCaller = false;
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 5; ++i) {
        worker.Post([&, i] {
            order.push_back(i);
            onCaller = onCaller || std::this_thread::get_id() == caller;
        });
    }
    worker.WaitIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(onCaller);
}

TEST(CallbackWorker, StopDiscardsWaitingJobsAndJoinsTheRunningOne) {
    CallbackWorker worker;
    Gate started;
    Gate release;
    std::atomic<bool> firstDone = false;
    std::atomic<bool> secondRan = false;
    worker.Post([&] {
        started.Open();
        release.Wait();
        firstDone = true;
    });
    worker.Post([&] { secondRan = true; });
    // Makes sure the first job is running and not merely queued, or Stop could discard it as well.
    started.Wait();
    // Stop waits for the running job, which is itself waiting for the gate opened below, so
    // calling it on this thread would deadlock.
    std::thread stopper([&] { worker.Stop(); });
    // WaitIdle returns once Stop has cleared the queue (the first job still blocks).
    worker.WaitIdle();
    release.Open();
    stopper.join();
    EXPECT_TRUE(firstDone);
    EXPECT_FALSE(secondRan);
    worker.Post([&] { secondRan = true; });  // ignored after Stop
    EXPECT_FALSE(secondRan);
}

TEST(Scheduler, RunsDueOperationsInDueOrderAndNotBefore) {
    Scheduler scheduler;
    std::vector<int> ran;
    scheduler.At(2.0, [&] { ran.push_back(2); });
    scheduler.At(1.0, [&] { ran.push_back(1); });
    // Due at the same time as the one before, so the two must run in the order they were added.
    scheduler.At(1.0, [&] { ran.push_back(11); });
    EXPECT_EQ(scheduler.RunDue(0.99), 0);
    EXPECT_EQ(scheduler.RunDue(1.5), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 11}));
    // An operation due exactly now counts as due.
    EXPECT_EQ(scheduler.RunDue(2.0), 1);
    EXPECT_EQ(ran, (std::vector<int>{1, 11, 2}));
}

TEST(Scheduler, OperationsScheduledWhileRunningWaitForTheNextRun) {
    Scheduler scheduler;
    int chain = 0;
    std::function<void()> step = [&] {
        ++chain;
        // Already due when added, so a run that picked up new work would never end.
        scheduler.At(0.0, step);
    };
    scheduler.At(0.0, step);
    scheduler.RunDue(1.0);
    EXPECT_EQ(chain, 1);
    scheduler.RunDue(1.0);
    EXPECT_EQ(chain, 2);
}

}  // namespace
}  // namespace fo::sandbox
