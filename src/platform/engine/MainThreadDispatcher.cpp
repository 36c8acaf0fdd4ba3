/*
 * Collects actions under a lock and runs them in the order they were queued; empty actions are
 * dropped on entry.
 */
#include "platform/engine/MainThreadDispatcher.h"

#include "platform/engine/Log.h"

namespace fo {

void MainThreadDispatcher::Enqueue(Action action) {
    if (!action) {
        return;
    }
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

int MainThreadDispatcher::RunPending() {
    std::vector<Action> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets the actions run unlocked, so one that calls Enqueue does not
        // deadlock.
        batch.swap(queue_);
    }
    for (auto& action : batch) {
        action();
    }
    return static_cast<int>(batch.size());
}

std::size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

}  // namespace fo
