#pragma once
// The queued kind of event: any thread hands an action in, the engine loop runs every
// queued action once per frame on the main thread. SDK callbacks reach game code only here.

#include <functional>
#include <mutex>
#include <vector>

namespace fo {

class MainThreadDispatcher {
public:
    using Action = std::function<void()>;

    // Safe from any thread.
    void Enqueue(Action action);

    // Main thread only. Runs the actions queued before the call; actions queued while
    // running wait for the next frame, so a callback that re-queues itself cannot spin.
    // Returns how many ran.
    int RunPending();

    std::size_t PendingCount() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Action> queue_;
};

}  // namespace fo
