/*
 * Runs queued jobs one at a time on a single thread, with one mutex guarding the queue and both
 * flags. Post wakes Run through wake_, and Run reports an empty queue through idle_ to WaitIdle,
 * which a stop releases too.
 */
#include "platform/sdk/sandbox/CallbackWorker.h"

#include <cassert>

namespace fo::sandbox {

// thread_ is the last member declared, so the mutex, conditions and queue exist before Run touches
// them.
CallbackWorker::CallbackWorker() : thread_([this] { Run(); }) {}

CallbackWorker::~CallbackWorker() {
    Stop();
}

void CallbackWorker::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || !job) {
            return;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void CallbackWorker::WaitIdle() {
    assert(!IsWorkerThread() && "WaitIdle waits for the worker: call it from another thread");
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !running_); });
}

void CallbackWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) {
            return;
        }
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    // A thread cannot join itself: Stop called from a job leaves the join to a later Stop
    // elsewhere.
    if (thread_.joinable() && !IsWorkerThread()) {
        thread_.join();
    }
}

void CallbackWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            break;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // Unlocked during the job, so the job itself may call Post.
        lock.unlock();
        job();
        job = nullptr;  // captured state dies on this thread, before idle is reported
        lock.lock();
        running_ = false;
        if (jobs_.empty()) {
            idle_.notify_all();
        }
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace fo::sandbox
