#pragma once
// Where the engine loop reads time from. Only the loop turns readings into frame steps.

#include <chrono>

namespace fo {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was made; never goes backwards.
    virtual double Now() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Tests and automation: time moves only when told to.
class DeterministicClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) {
        if (seconds > 0) {
            now_ += seconds;
        }
    }
    // Moves to exactly `now` (a replayed frame's recorded time); never backwards.
    void AdvanceTo(double now) {
        if (now > now_) {
            now_ = now;
        }
    }

private:
    double now_ = 0.0;
};

}  // namespace fo
