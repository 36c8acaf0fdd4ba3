// Routines belong to the component that started them: they stop when it is disabled, its
// object deactivated or destroyed, and may stop or switch off their owner from inside.

#include "platform/engine/EngineFixture.h"

#include <functional>
#include <ostream>

namespace fo::test {
namespace {

// Counts every frame until stopped.
Routine Ticker(int& ticks) {
    // The loop has no exit, so the routine ends only when it is stopped at its wait. Nothing is
    // counted at the start itself; the first tick comes one frame later.
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

struct StopCase {
    const char* how;
    // Called between frames, with the component whose routine has to end.
    std::function<void(Engine&, Scripted&)> stop;
    int lastTicks = 0;  // destroyed owners still run the rest of the frame of the call
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.how;
}

class RoutineStopTest : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, OwnerGoingAwayStopsItsRoutines) {
    int ticks = 0;
    int otherTicks = 0;
    auto* owner = engine.CreateObject("Owner")->AddComponent<Scripted>();
    auto* other = engine.CreateObject("Other")->AddComponent<Scripted>();
    // This must be the first routine started, since the StopRoutineById case stops id 1 and
    // expects to hit this one.
    owner->StartRoutine(Ticker(ticks));
    other->StartRoutine(Ticker(otherTicks));
    Frames(3);
    ASSERT_EQ(ticks, 3);

    GetParam().stop(engine, *owner);
    Frames(3);
    // Immediate stops leave the count at 3. The two destroy cases set lastTicks to 1 and reach 4,
    // because destruction completes at the end of the next frame.
    EXPECT_EQ(ticks, 3 + GetParam().lastTicks);
    EXPECT_EQ(otherTicks, 6) << "routines of other components go on";
}

INSTANTIATE_TEST_SUITE_P(
    Engine, RoutineStopTest,
    ::testing::Values(
        StopCase{"Disabled", [](Engine&, Scripted& s) { s.SetEnabled(false); }},
        StopCase{"DisabledAndEnabledAgain",
                 [](Engine&, Scripted& s) {
                     // Enabling again right away must not bring the stopped routine back to life.
                     s.SetEnabled(false);
                     s.SetEnabled(true);
                 }},
        StopCase{"ObjectDeactivated",
                 [](Engine&, Scripted& s) { s.gameObject().SetActive(false); }},
        StopCase{"ParentDeactivated",
                 [](Engine& e, Scripted& s) {
                     // The owner's own active flag stays on here; switching off an ancestor has to
                     // be enough.
                     GameObject* parent = e.CreateObject("Parent");
                     s.gameObject().SetParent(parent);
                     parent->SetActive(false);
                 }},
        StopCase{"ObjectDestroyed", [](Engine& e, Scripted& s) { e.Destroy(&s.gameObject()); }, 1},
        StopCase{"ComponentDestroyed", [](Engine& e, Scripted& s) { e.Destroy(&s); }, 1},
        StopCase{"StopAllRoutines", [](Engine&, Scripted& s) { s.StopAllRoutines(); }},
        StopCase{"StopRoutineById", [](Engine&, Scripted& s) { s.StopRoutine(1); }}),
    [](const auto& info) { return std::string(info.param.how); });

TEST_F(EngineTest, DestroyedObjectsRoutinesRunToTheEndOfTheFrame) {
    int ticks = 0;
    auto* s = engine.CreateObject("Owner")->AddComponent<Scripted>();
    s->StartRoutine(Ticker(ticks));
    // Destroy is called during Update of frame 1, and the routine's step in that frame still
    // happens.
    s->onUpdate = [](Scripted& self) { self.engine().Destroy(&self.gameObject()); };
    Frames(1);
    EXPECT_EQ(ticks, 1) << "the routine still ran in the frame of the Destroy call";
    Frames(2);
    EXPECT_EQ(ticks, 1);
}

// Switches its own object off in the middle of a step, then keeps going to its next wait.
Routine DeactivatesItsObject(Scripted& s, int& afterOff, int& resumedLater) {
    co_await NextFrame();
    // This stops all of the owner's routines, including the one now executing. It must not be torn
    // down until it reaches a wait, as the next line still uses its frame.
    s.gameObject().SetActive(false);
    ++afterOff;  // the owner's frame is still alive here
    co_await NextFrame();
    ++resumedLater;
}

TEST_F(EngineTest, RoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    int afterOff = 0;
    int resumedLater = 0;
    auto* s = engine.CreateObject("Owner")->AddComponent<Scripted>();
    s->StartRoutine(DeactivatesItsObject(*s, afterOff, resumedLater));
    Frames(1);
    EXPECT_EQ(afterOff, 1);
    EXPECT_FALSE(s->gameObject().activeSelf());
    // The running routine no longer counts once its step is over, and reactivating the object does
    // not restore it.
    EXPECT_EQ(s->RunningRoutineCount(), 0);
    s->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(resumedLater, 0);
}

Routine DestroysItsObject(Scripted& s, int& resumedLater) {
    co_await NextFrame();
    // Unlike deactivation, this takes effect later: the end-of-frame wait still resumes in frame
    // 1, the wait after it does not, so the counter stops at 1.
    s.engine().Destroy(&s.gameObject());
    co_await WaitForEndOfFrame();
    ++resumedLater;  // the object is still there until the end of the frame
    co_await NextFrame();
    ++resumedLater;
}

TEST_F(EngineTest, RoutineThatDestroysItsOwnObjectEndsWithIt) {
    int resumedLater = 0;
    auto* s = engine.CreateObject("Owner")->AddComponent<Scripted>();
    s->StartRoutine(DestroysItsObject(*s, resumedLater));
    Frames(3);
    EXPECT_EQ(resumedLater, 1);
    EXPECT_EQ(engine.Find("Owner"), nullptr);
}

// The id is taken by reference because the body runs to its first wait before StartRoutine returns
// it. Read after the wait, it holds the assigned value; a copy would still be 0.
Routine StopsItself(Scripted& s, const RoutineId& self, int& afterStop, int& resumedLater) {
    co_await NextFrame();
    s.StopRoutine(self);
    ++afterStop;
    co_await NextFrame();
    ++resumedLater;
}

TEST_F(EngineTest, RoutineThatStopsItselfFinishesTheStepAndNeverResumes) {
    int afterStop = 0;
    int resumedLater = 0;
    int ticks = 0;
    RoutineId id = 0;
    auto* s = engine.CreateObject("Owner")->AddComponent<Scripted>();
    // The variable id must outlive the routine, which reads it in frame 1.
    id = s->StartRoutine(StopsItself(*s, id, afterStop, resumedLater));
    s->StartRoutine(Ticker(ticks));
    Frames(3);
    EXPECT_EQ(afterStop, 1);
    EXPECT_EQ(resumedLater, 0);
    EXPECT_EQ(ticks, 3) << "stopping one routine leaves the others running";
    EXPECT_EQ(s->RunningRoutineCount(), 1);
}

Routine StopsAllOfItsOwners(Scripted& s, int& resumedLater) {
    co_await NextFrame();
    s.StopAllRoutines();
    co_await NextFrame();
    ++resumedLater;
}

TEST_F(EngineTest, RoutineThatStopsAllOfItsOwnersRoutinesStopsToo) {
    int resumedLater = 0;
    int ticks = 0;
    auto* s = engine.CreateObject("Owner")->AddComponent<Scripted>();
    s->StartRoutine(Ticker(ticks));
    s->StartRoutine(StopsAllOfItsOwners(*s, resumedLater));
    Frames(3);
    // The ticker was started first, so it gets its step in frame 1 before the other routine stops
    // them both.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(resumedLater, 0);
    EXPECT_EQ(s->RunningRoutineCount(), 0);
}

Routine DeactivatesAndReturns(Scripted& s) {
    co_await NextFrame();
    // The child finishes right after this call with no further wait, so nothing but the stop
    // itself keeps control from passing to the parent.
    s.gameObject().SetActive(false);
}

Routine WaitsOnAChildThatDeactivates(Scripted& s, int& afterChild) {
    co_await DeactivatesAndReturns(s);
    ++afterChild;
    co_await NextFrame();
    ++afterChild;
}

TEST_F(EngineTest, ParentRoutineDoesNotResumeWhenItsChildSwitchedTheOwnerOff) {
    int afterChild = 0;
    auto* s = engine.CreateObject("Owner")->AddComponent<Scripted>();
    s->StartRoutine(WaitsOnAChildThatDeactivates(*s, afterChild));
    Frames(3);
    EXPECT_EQ(afterChild, 0) << "the parent resumed after its owner stopped it";
    EXPECT_EQ(s->RunningRoutineCount(), 0);
}

Routine StartsAnother(Scripted& s, int& ticks, int& started) {
    // Twenty rounds outlast the test's three frames, so the starter itself is still running at the
    // end.
    for (int i = 0; i < 20; ++i) {
        co_await NextFrame();
        s.StartRoutine(Ticker(ticks));  // grows the owner's routine list mid-step
        ++started;
    }
}

TEST_F(EngineTest, RoutineMayStartMoreRoutinesOnItsOwner) {
    int ticks = 0;
    int started = 0;
    auto* s = engine.CreateObject("Owner")->AddComponent<Scripted>();
    s->StartRoutine(StartsAnother(*s, ticks, started));
    Frames(3);
    EXPECT_EQ(started, 3);
    // Started in frames 1, 2, 3; each ticks from the frame after its start.
    EXPECT_EQ(ticks, 0 + 1 + 2);
    // Three tickers plus the routine that started them.
    EXPECT_EQ(s->RunningRoutineCount(), 4);
}

Routine StartedInOnDisable(int& ran) {
    // Runs as soon as the routine is started; the increment after the wait would show that it
    // outlived its owner.
    ++ran;
    co_await NextFrame();
    ++ran;
}

TEST_F(EngineTest, RoutineStartedWhileTheOwnerIsBeingDestroyedDoesNotOutliveIt) {
    int ran = 0;
    auto* s = engine.CreateObject("Owner")->AddComponent<Scripted>();
    s->onDisable = [&ran](Scripted& self) { self.StartRoutine(StartedInOnDisable(ran)); };
    Frames(1);
    engine.Destroy(&s->gameObject());
    Frames(3);
    // 0 if the start is refused, 1 if it runs up to its first wait; 2 would mean it was resumed
    // after the destruction.
    EXPECT_LE(ran, 1);
}

}  // namespace
}  // namespace fo::test
