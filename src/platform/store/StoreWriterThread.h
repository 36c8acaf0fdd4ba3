#pragma once
// The store's writer: batches the main thread hands over are committed on this thread, in the
// order handed, so no frame waits for a sync. Batches that queue up while a commit runs go to
// the disk together in the next one: a merge of whole batches, so a batch is never split and
// the file only ever holds the state after some batch. Hand and the waits are for the one
// thread that owns the store (the main thread); the committer is touched by the writer alone
// once it runs.

#include "platform/store/StoreChanges.h"
#include "platform/store/StoreCommitter.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace fo {

class StoreWriterThread {
public:
    explicit StoreWriterThread(StoreCommitter committer);
    // Commits everything handed (and retries anything refused) before it returns.
    ~StoreWriterThread();
    StoreWriterThread(const StoreWriterThread&) = delete;
    StoreWriterThread& operator=(const StoreWriterThread&) = delete;

    // Queues a batch of `frame`, handed at `seconds` on the store's clock (neither goes
    // down), and returns at once.
    void Hand(StoreChanges batch, std::uint64_t frame, double seconds);
    // Blocks until every batch handed for `frame` or an earlier one and at `seconds` or
    // earlier is committed or refused.
    void WaitSettled(std::uint64_t frame, double seconds);
    // Blocks until every batch handed so far is settled and anything refused was tried once
    // more.
    void Drain();

private:
    struct Handed {
        StoreChanges changes;
        std::uint64_t frame = 0;
        double seconds = 0.0;
    };

    void Run();
    // Whether a batch of `upToFrame` or earlier, handed at `upToSeconds` or earlier, is queued
    // or being committed.
    bool Unsettled(std::uint64_t upToFrame, double upToSeconds) const;

    mutable std::mutex mutex_;
    std::condition_variable work_;     // the writer waits here for batches
    std::condition_variable settled_;  // the owner waits here for commits
    std::deque<Handed> queue_;
    bool committing_ = false;
    // The oldest batch of the commit under way.
    std::uint64_t committingFrame_ = 0;
    double committingSeconds_ = 0.0;
    // Drain's requests to try refused values again, and the last one answered.
    std::uint64_t retriesAsked_ = 0;
    std::uint64_t retriesAnswered_ = 0;
    bool stopping_ = false;
    StoreCommitter committer_;
    std::thread thread_;  // last: starts once everything above is in place
};

}  // namespace fo
