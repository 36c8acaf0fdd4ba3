/*
 * Drives coroutines through their waits: Begin runs one to its first co_await, SetWait records in
 * the promise what it waits for, and Step resumes it once Ready agrees. A nested routine is owned
 * by its parent's promise, so the engine steps the outermost one and the call passes down to the
 * innermost.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <exception>

namespace fo {

void Routine::promise_type::unhandled_exception() {
    // Game code does not throw; an exception escaping a routine is a programming error.
    Log::Error("a timed routine ended with an uncaught exception; the game cannot go on");
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

void Routine::Begin(Engine& engine) {
    if (!handle_ || handle_.done()) {
        return;
    }
    // Must be set before the resume, because SetWait and nested routines read the engine from the
    // promise.
    handle_.promise().engine = &engine;
    handle_.resume();
}

bool Routine::await_suspend(Handle parent) {
    auto& pp = parent.promise();
    pp.wait = WaitKind::Nested;
    // The move empties the awaited object, so its destructor leaves the coroutine frame alone;
    // destroying the parent now destroys the child too.
    pp.child = std::make_unique<Routine>(std::move(*this));
    pp.child->handle_.promise().parent = &pp;
    pp.child->Begin(*pp.engine);
    if (pp.child->Done()) {
        pp.child.reset();
        pp.wait = WaitKind::None;
        return false;
    }
    return true;
}

bool Routine::Ready(Phase phase) const {
    const auto& p = handle_.promise();
    const Engine& e = *p.engine;
    const FrameTime& t = e.time();
    const bool laterFrame = t.frameCount > p.setFrame;
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return phase == Phase::AfterUpdate && laterFrame;
        case WaitKind::GameTime:
            return phase == Phase::AfterUpdate && laterFrame && t.time >= p.deadline;
        case WaitKind::RealTime:
            return phase == Phase::AfterUpdate && laterFrame &&
                   t.realtimeSinceStartup >= p.deadline;
        case WaitKind::Until:
            return phase == Phase::AfterUpdate && laterFrame && (!p.predicate || p.predicate());
        case WaitKind::EndOfFrame:
            // Compares phases, not frames, so a wait set during Update can end in the same frame,
            // but one set in this phase cannot.
            return phase == Phase::EndOfFrame && e.PhaseSerial() > p.setPhase;
        case WaitKind::Nested:
            return false;
    }
    return false;
}

void Routine::Stop() {
    if (handle_) {
        handle_.promise().stopped = true;
    }
}

bool Routine::Step(Phase phase) {
    if (Done()) {
        return true;
    }
    auto& p = handle_.promise();
    if (p.Stopped()) {
        return false;
    }
    if (p.wait == WaitKind::Nested) {
        if (p.child && !p.child->Step(phase)) {
            return false;
        }
        // The child has ended, so the parent goes on in this same step rather than a frame later.
        p.child.reset();
        if (p.Stopped()) {
            return false;  // the child's last step stopped us
        }
    } else if (!Ready(phase)) {
        return false;
    }
    // Cleared before resuming, because the routine's next co_await stores its new wait during the
    // resume.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    handle_.resume();
    return Done();
}

namespace detail {

// Called at the moment of suspension: WaitForSeconds(0.5) at game time 10.0 gives a deadline of
// 10.5, and the first later frame at or past it resumes the routine.
void SetWait(Routine::promise_type& p, WaitKind kind, double seconds) {
    p.wait = kind;
    const FrameTime& t = p.engine->time();
    p.setFrame = t.frameCount;
    p.setPhase = p.engine->PhaseSerial();
    if (kind == WaitKind::GameTime) {
        p.deadline = t.time + seconds;
    } else if (kind == WaitKind::RealTime) {
        p.deadline = t.realtimeSinceStartup + seconds;
    }
}

}  // namespace detail
}  // namespace fo
