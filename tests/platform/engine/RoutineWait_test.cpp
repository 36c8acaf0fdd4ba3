// Every kind of routine wait, at time scale 1 and 0.

#include "platform/engine/EngineFixture.h"

#include <functional>
#include <ostream>

namespace fo::test {
namespace {

// Frames of 1/8 s: every time below is exact in binary.
constexpr double kStep = 0.125;

// Where a routine got to: the frame it resumed in, and whether LateUpdate had run by then.
struct Resumed {
    // -1 until Mark is called, which is also what the cases expect of a wait that does not end.
    std::int64_t frame = -1;
    bool afterLateUpdate = false;
};

class Waiter : public Scripted {
public:
    Resumed resumed;
    // Comparing the two counters works only if the component has received LateUpdate in every
    // frame since frame 1. In frame 2 the count is 1 before LateUpdate and 2 after it.
    void Mark() {
        resumed.frame = engine().time().frameCount;
        resumed.afterLateUpdate = lateUpdates == resumed.frame;
    }
};

Routine AwaitNextFrame(Waiter& w) {
    co_await NextFrame();
    w.Mark();
}

Routine AwaitSeconds(Waiter& w, double s) {
    co_await WaitForSeconds(s);
    w.Mark();
}

Routine AwaitRealtime(Waiter& w, double s) {
    co_await WaitForSecondsRealtime(s);
    w.Mark();
}

Routine AwaitEndOfFrame(Waiter& w) {
    co_await WaitForEndOfFrame();
    w.Mark();
}

Routine AwaitFrameFive(Waiter& w) {
    Engine* e = &w.engine();
    // The condition is checked again until it holds. Started in frame 2, it first holds in frame
    // 5.
    co_await WaitUntil([e] { return e->time().frameCount >= 5; });
    w.Mark();
}

Routine AwaitTrue(Waiter& w) {
    co_await WaitUntil([] { return true; });
    w.Mark();
}

// Only the second wait depends on game time, so at scale 0 the child gets past its first wait and
// then hangs.
Routine ScaledChild() {
    co_await NextFrame();
    co_await WaitForSeconds(0.25);
}

Routine RealtimeChild() {
    co_await WaitForSecondsRealtime(0.25);
}

Routine AwaitScaledChild(Waiter& w) {
    co_await ScaledChild();
    w.Mark();
}

Routine AwaitRealtimeChild(Waiter& w) {
    co_await RealtimeChild();
    w.Mark();
}

Routine EmptyChild() {
    // The co_return is what makes this a coroutine. It ends without waiting, so the parent goes on
    // in the same frame.
    co_return;
}

Routine AwaitEmptyChild(Waiter& w) {
    co_await EmptyChild();
    w.Mark();
}

struct WaitCase {
    const char* name;
    double timeScale;
    std::function<Routine(Waiter&)> routine;
    std::int64_t frame;  // -1: never resumes
    // Not checked when the routine is expected not to resume.
    bool afterLateUpdate;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name << " at scale " << c.timeScale;
}

class RoutineWaitTest : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

// Each routine starts in the Update of frame 2 (game and real time 0.25 s at scale 1).
TEST_P(RoutineWaitTest, ResumesInTheExpectedFrame) {
    const WaitCase& c = GetParam();
    engine.SetTimeScale(c.timeScale);
    auto* w = engine.CreateObject("Waiter")->AddComponent<Waiter>();
    w->onUpdate = [&c](Scripted& s) {
        if (s.engine().time().frameCount == 2) {
            // The cast is valid because this hook is installed on a Waiter only. The exact frame
            // test above starts the routine just once.
            s.StartRoutine(c.routine(static_cast<Waiter&>(s)));
        }
    };
    // 40 frames of 1/8 s are 5 s of real time, ten times the longest wait, so a routine still
    // waiting then counts as one that does not resume.
    Frames(40, kStep);
    EXPECT_EQ(w->resumed.frame, c.frame);
    if (c.frame >= 0) {
        EXPECT_EQ(w->resumed.afterLateUpdate, c.afterLateUpdate);
    }
    // A finished routine leaves its owner's list; one that hangs is still counted.
    EXPECT_EQ(w->RunningRoutineCount(), c.frame >= 0 ? 0 : 1);
}

std::vector<WaitCase> Cases() {
    std::vector<WaitCase> cases;
    for (double scale : {1.0, 0.0}) {
        const bool scaled = scale > 0;
        cases.push_back({"NextFrame", scale, AwaitNextFrame, 3, false});
        // 0.5 s of game time after 0.25 s: frame 6; game time stands still at scale 0.
        cases.push_back({"WaitForSeconds", scale, [](Waiter& w) { return AwaitSeconds(w, 0.5); },
                         scaled ? 6 : -1, false});
        // A wait of zero seconds still gives up the rest of the frame, whereas a WaitUntil that is
        // already true goes on in frame 2.
        cases.push_back({"WaitForZeroSeconds", scale,
                         [](Waiter& w) { return AwaitSeconds(w, 0.0); }, 3, false});
        // Real time ignores the scale: 0.25 s at the start plus 0.5 s is 0.75 s, which is frame 6
        // in both runs.
        cases.push_back({"WaitForSecondsRealtime", scale,
                         [](Waiter& w) { return AwaitRealtime(w, 0.5); }, 6, false});
        cases.push_back({"WaitForEndOfFrame", scale, AwaitEndOfFrame, 2, true});
        cases.push_back({"WaitUntil", scale, AwaitFrameFive, 5, false});
        cases.push_back({"WaitUntilAlreadyTrue", scale, AwaitTrue, 2, false});
        // Child: next frame (3), then 0.25 s of game time: frame 5.
        cases.push_back({"NestedScaled", scale, AwaitScaledChild, scaled ? 5 : -1, false});
        // 0.25 s plus the child's 0.25 s is 0.5 s, so frame 4 at either scale.
        cases.push_back({"NestedRealtime", scale, AwaitRealtimeChild, 4, false});
        cases.push_back({"NestedFinishedAtOnce", scale, AwaitEmptyChild, 2, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Engine, RoutineWaitTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             // Every case appears once per scale, so the suffix keeps the
                             // generated test names unique.
                             return std::string(info.param.name) +
                                    (info.param.timeScale > 0 ? "_Scale1" : "_Scale0");
                         });

Routine CountFrames(int& count, int times) {
    for (int i = 0; i < times; ++i) {
        co_await NextFrame();
        ++count;
    }
}

TEST_F(EngineTest, NextFrameResumesOncePerFrame) {
    int count = 0;
    auto* w = engine.CreateObject("Counter")->AddComponent<Waiter>();
    w->StartRoutine(CountFrames(count, 5));
    Frames(3);
    EXPECT_EQ(count, 3);
    Frames(5);
    // Eight frames have passed, but the routine ends after its fifth step.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(w->RunningRoutineCount(), 0);
}

Routine EndOfFrameTwice(std::vector<std::int64_t>& frames, Engine& e) {
    co_await WaitForEndOfFrame();
    frames.push_back(e.time().frameCount);
    co_await WaitForEndOfFrame();
    frames.push_back(e.time().frameCount);
}

TEST_F(EngineTest, EndOfFrameWaitSetAtTheEndOfAFrameWaitsForTheNextOne) {
    std::vector<std::int64_t> frames;
    auto* w = engine.CreateObject("Waiter")->AddComponent<Waiter>();
    Frames(1);
    w->StartRoutine(EndOfFrameTwice(frames, engine));
    Frames(3);
    // The second wait is set while frame 2's end-of-frame waits are being resumed. It must not be
    // picked up in that same pass, which would give 2 twice.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{2, 3}));
}

TEST_F(EngineTest, ScaledWaitResumesOnceTimeScaleIsRaised) {
    auto* w = engine.CreateObject("Waiter")->AddComponent<Waiter>();
    w->StartRoutine(AwaitSeconds(*w, 0.5));
    // The wait is already pending when game time stops, and 20 frames add nothing to it.
    engine.SetTimeScale(0.0);
    Frames(20, kStep);
    EXPECT_EQ(w->resumed.frame, -1);
    engine.SetTimeScale(2.0);  // 0.25 s of game time per frame
    // The full 0.5 s is still due, and two frames of 0.25 s cover it, so it ends in frame 22.
    Frames(2, kStep);
    EXPECT_EQ(w->resumed.frame, 22);
}

TEST_F(EngineTest, RoutineRunsToItsFirstWaitWhenStarted) {
    auto* w = engine.CreateObject("Waiter")->AddComponent<Waiter>();
    bool reached = false;
    // The flag is a parameter, not a capture: parameters are kept in the coroutine frame, captures
    // stay in the lambda object.
    auto body = [](bool& flag) -> Routine {
        flag = true;
        co_await NextFrame();
    };
    const RoutineId id = w->StartRoutine(body(reached));
    EXPECT_TRUE(reached);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(w->RunningRoutineCount(), 1);
}

TEST_F(EngineTest, RoutineIsRefusedOnADisabledComponent) {
    auto* w = engine.CreateObject("Waiter")->AddComponent<Waiter>();
    w->SetEnabled(false);
    // The routine object is created but turned down: the id is 0, a warning is logged and nothing
    // is added to the owner.
    EXPECT_EQ(w->StartRoutine(AwaitNextFrame(*w)), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "routine not started"));
    EXPECT_EQ(w->RunningRoutineCount(), 0);
}

}  // namespace
}  // namespace fo::test
