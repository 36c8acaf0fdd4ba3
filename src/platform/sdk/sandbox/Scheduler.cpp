/*
 * Holds operations until their time comes, then runs them by due time and serial.
 */
#include "platform/sdk/sandbox/Scheduler.h"

#include <algorithm>
#include <iterator>

namespace fo::sandbox {

void Scheduler::At(double due, Operation operation) {
    if (operation) {
        pending_.push_back({due, nextSerial_++, std::move(operation)});
    }
}

int Scheduler::RunDue(double now) {
    const std::uint64_t limit = nextSerial_;
    auto ready = [&](const Entry& e) { return e.due <= now && e.serial < limit; };
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Entry& e) { return !ready(e); });
    // The due entries leave pending_ before any of them runs, because an operation may call At or
    // Clear and change that vector during the loop.
    std::vector<Entry> due(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.serial < b.serial;
    });
    for (auto& entry : due) {
        entry.operation();
    }
    return static_cast<int>(due.size());
}

}  // namespace fo::sandbox
