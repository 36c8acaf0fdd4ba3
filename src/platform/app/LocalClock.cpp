/*
 * Adds the engine clock's seconds since construction to the wall time read then, unless a source
 * is set, which takes over entirely.
 */
#include "platform/app/LocalClock.h"

namespace fo {

LocalClock::LocalClock(const Clock& clock)
    : clock_(clock), wallAtStart_(std::chrono::system_clock::now()), clockAtStart_(clock.Now()) {}

LocalClock::TimePoint LocalClock::Now() const {
    if (source_) {
        return source_();
    }
    const std::chrono::duration<double> elapsed(clock_.Now() - clockAtStart_);
    return wallAtStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

}  // namespace fo
