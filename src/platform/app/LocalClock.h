#pragma once
// The device's local date and time, for the rules that read the calendar (the ads' release
// date, how long a loaded app-open ad stays valid). It starts as the wall clock when made
// and then runs with the engine's clock, so a deterministic engine gives a deterministic
// local clock. The runtime provides one as a service; tests may pin it to a source of their
// own. Main thread only.

#include "platform/engine/Clock.h"

#include <chrono>
#include <functional>

namespace fo {

class LocalClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    // `clock` must outlive this object.
    explicit LocalClock(const Clock& clock);

    TimePoint Now() const;
    // The wall-clock time this clock started from; a replay starts it where its recording did.
    TimePoint StartedAt() const { return wallAtStart_; }
    void StartAt(TimePoint wall) { wallAtStart_ = wall; }
    // Replaces the running clock by `source`; null goes back to it.
    void SetSource(Source source) { source_ = std::move(source); }

private:
    const Clock& clock_;
    TimePoint wallAtStart_;
    double clockAtStart_;
    Source source_;
};

}  // namespace fo
