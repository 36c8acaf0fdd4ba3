#pragma once
// Timed routines: C++20 coroutines started from a component and owned by it.
//
//   fo::Routine Component::Blink() {
//       co_await fo::WaitForSeconds(0.5);        // scaled game time: stops while time scale is 0
//       co_await fo::WaitForSecondsRealtime(1);  // real time: runs through pauses
//       co_await fo::NextFrame();
//       co_await fo::WaitForEndOfFrame();
//       co_await fo::WaitUntil([&] { return ready; });
//       co_await OtherRoutine();                 // runs a nested routine to its end
//   }
//
// A routine runs synchronously up to its first wait when started, and is then resumed by the
// engine loop: frame, game-time, real-time, predicate and nested waits after every Update;
// end-of-frame waits after LateUpdate. A wait is never satisfied in the same loop phase that
// set it, so NextFrame always means the next frame.
//
// g++ 12 may destroy a lambda's by-value captures twice when the lambda is a temporary inside
// a co_await expression (a weak handle captured that way corrupts its reference count). Give
// WaitUntil predicates that capture anything but `this` or references a name first, or loop
// over NextFrame instead.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace fo {

class Engine;

enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, Nested };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        Engine* engine = nullptr;
        WaitKind wait = WaitKind::None;
        double deadline = 0.0;
        std::int64_t setFrame = 0;
        std::uint64_t setPhase = 0;
        std::function<bool()> predicate;
        std::unique_ptr<Routine> child;
        promise_type* parent = nullptr;  // the routine awaiting this one, if nested
        bool stopped = false;

        // Stopped itself or through any routine awaiting it.
        bool Stopped() const {
            for (const promise_type* p = this; p; p = p->parent) {
                if (p->stopped) {
                    return true;
                }
            }
            return false;
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Engine side. Runs until the first wait.
    void Begin(Engine& engine);
    // Engine side: resumes when the wait is satisfied in this phase. Returns Done().
    enum class Phase { AfterUpdate, EndOfFrame };
    bool Step(Phase phase);
    // Engine side: never resumed again, nor is any routine awaiting it. Code running inside
    // it goes on to its next wait.
    void Stop();

    // Awaiting a routine runs it as a child to its end.
    bool await_ready() const noexcept { return Done(); }
    // Moves this routine into the parent and starts it; false resumes the parent at once.
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    bool Ready(Phase phase) const;
    Handle handle_;
};

namespace detail {
void SetWait(Routine::promise_type& p, WaitKind kind, double seconds);
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), WaitKind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), WaitKind::GameTime, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), WaitKind::RealTime, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), WaitKind::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) {
        detail::SetWait(h.promise(), WaitKind::Until, 0);
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace fo
