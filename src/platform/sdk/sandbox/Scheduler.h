#pragma once
// Operations due at a moment of the sandbox clock. The sandbox never sleeps: each frame's
// Update runs what has come due, in due order (ties in the order scheduled).

#include <cstdint>
#include <functional>
#include <vector>

namespace fo::sandbox {

class Scheduler {
public:
    using Operation = std::function<void()>;

    void At(double due, Operation operation);
    // Runs every operation due at or before `now` that was scheduled before this call;
    // operations they schedule wait for the next call, so a zero-latency chain cannot spin.
    // Returns how many ran.
    int RunDue(double now);
    std::size_t PendingCount() const { return pending_.size(); }
    void Clear() { pending_.clear(); }

private:
    struct Entry {
        double due;
        std::uint64_t serial;
        Operation operation;
    };
    std::vector<Entry> pending_;
    std::uint64_t nextSerial_ = 0;
};

}  // namespace fo::sandbox
