// The main-thread dispatcher: actions handed in from any thread run in the next frame, on the
// main thread.

#include "platform/engine/EngineFixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace fo::test {
namespace {

TEST_F(EngineTest, ActionFromAnotherThreadRunsInTheNextFrameOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::int64_t ranInFrame = -1;
    std::thread sdk([&] {
        engine.dispatcher().Enqueue([&] {
            ranOn = std::this_thread::get_id();
            ranInFrame = engine.time().frameCount;
        });
    });
    // Joining first makes the count below certain, and shows that queueing alone does not run the
    // action.
    sdk.join();
    EXPECT_EQ(engine.dispatcher().PendingCount(), 1u);
    EXPECT_EQ(ranInFrame, -1) << "nothing runs outside the loop";

    Frames(1);
    EXPECT_EQ(ranOn, mainThread);
    // Frames count from 1 here: this is the first one the engine has run.
    EXPECT_EQ(ranInFrame, 1);
    EXPECT_EQ(engine.dispatcher().PendingCount(), 0u);
}

TEST_F(EngineTest, ActionRunsBeforeTheFramesUpdates) {
    auto* s = engine.CreateObject("Banner")->AddComponent<Scripted>();
    Frames(1);
    int updatesWhenRun = -1;
    engine.dispatcher().Enqueue([&] { updatesWhenRun = s->updates; });
    Frames(1);
    // The component had one update from the first frame. Reading 1 and not 2 shows that the action
    // ran before the second frame's Update.
    EXPECT_EQ(updatesWhenRun, 1);
}

TEST_F(EngineTest, ActionQueuedByAnActionWaitsForTheFollowingFrame) {
    std::vector<std::int64_t> frames;
    engine.dispatcher().Enqueue([&] {
        frames.push_back(Frame());
        // If the running batch took in new actions, one that queues itself again would never let
        // the frame end.
        engine.dispatcher().Enqueue([&] { frames.push_back(Frame()); });
    });
    Frames(1);
    EXPECT_EQ(frames, std::vector<std::int64_t>{1});
    Frames(1);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(EngineTest, ActionsFromManyThreadsEachRunOnceInOrderPerThread) {
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    // No lock is needed: the actions are queued from many threads but all run on the main thread,
    // inside the Frames call.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value, because the loop changes it while the thread is running.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                engine.dispatcher().Enqueue([&seen, t, i] { seen[t].push_back(i); });
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    Frames(1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        // Order is promised within one thread; actions from different threads may interleave in
        // any way.
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end()));
    }
}

TEST_F(EngineTest, ActionQueuedWhileTheLoopRunsIsNotLost) {
    // A worker keeps queueing while the main thread ticks; every action runs exactly once.
    std::atomic<bool> done{false};
    std::atomic<int> queued{0};
    // A plain int is enough, as the actions that raise it run on the main thread.
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i) {
            engine.dispatcher().Enqueue([&ran] { ++ran; });
            ++queued;
        }
        // Set after the last Enqueue, so the loop below cannot stop while the worker still has
        // actions to add.
        done = true;
    });
    while (!done) {
        Frames(1);
    }
    worker.join();
    // Actions may have been queued after the last tick took its batch; this frame runs them.
    Frames(1);
    EXPECT_EQ(ran, queued.load());
}

TEST(DispatcherTest, EmptyActionsAreIgnoredAndClearDropsThePending) {
    MainThreadDispatcher d;
    d.Enqueue(nullptr);
    EXPECT_EQ(d.PendingCount(), 0u);
    int ran = 0;
    d.Enqueue([&] { ++ran; });
    d.Clear();
    // RunPending returns how many actions it ran.
    EXPECT_EQ(d.RunPending(), 0);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace fo::test
