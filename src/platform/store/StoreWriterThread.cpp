#include "platform/store/StoreWriterThread.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace fo {

StoreWriterThread::StoreWriterThread(StoreCommitter committer)
    : committer_(std::move(committer)), thread_([this] { Run(); }) {}

StoreWriterThread::~StoreWriterThread() {
    Drain();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void StoreWriterThread::Hand(StoreChanges batch, std::uint64_t frame, double seconds) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(batch), frame, seconds});
    }
    work_.notify_one();
}

// Batches are queued oldest first, so the oldest one tells.
bool StoreWriterThread::Unsettled(std::uint64_t upToFrame, double upToSeconds) const {
    if (committing_ && committingFrame_ <= upToFrame && committingSeconds_ <= upToSeconds) {
        return true;
    }
    return !queue_.empty() && queue_.front().frame <= upToFrame &&
           queue_.front().seconds <= upToSeconds;
}

void StoreWriterThread::WaitSettled(std::uint64_t frame, double seconds) {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return !Unsettled(frame, seconds); });
}

void StoreWriterThread::Drain() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = ++retriesAsked_;
    work_.notify_one();
    settled_.wait(lock,
                  [&] { return queue_.empty() && !committing_ && retriesAnswered_ >= ticket; });
}

void StoreWriterThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(
            lock, [&] { return stopping_ || retriesAnswered_ < retriesAsked_ || !queue_.empty(); });
        const std::uint64_t answering = retriesAsked_;
        if (queue_.empty() && retriesAnswered_ == answering) {
            return;  // stopping, with nothing left
        }
        std::vector<Handed> batches(std::make_move_iterator(queue_.begin()),
                                    std::make_move_iterator(queue_.end()));
        queue_.clear();
        committing_ = true;
        // A retry alone holds only values already refused: no frame waits for it.
        committingFrame_ = batches.empty() ? UINT64_MAX : batches.front().frame;
        committingSeconds_ = batches.empty() ? HUGE_VAL : batches.front().seconds;
        lock.unlock();
        if (batches.empty()) {
            committer_.RetryRefused();
        } else {
            StoreChanges merged = std::move(batches.front().changes);
            for (std::size_t i = 1; i < batches.size(); ++i) {
                merged.Append(std::move(batches[i].changes));
            }
            committer_.Commit(std::move(merged));  // carries anything refused earlier along
        }
        lock.lock();
        committing_ = false;
        // Every commit tries the refused values too, so it answers the retries asked before
        // it started; one asked while it ran gets a commit of its own.
        retriesAnswered_ = answering;
        settled_.notify_all();
    }
}

}  // namespace fo
