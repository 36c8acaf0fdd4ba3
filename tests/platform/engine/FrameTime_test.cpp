// Frame time, time scale and the fixed physics step.

#include "platform/engine/EngineFixture.h"
#include "platform/engine/EngineSystem.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace fo::test {
namespace {

// Drives the engine with chosen frame lengths and checks how that time turns into scaled time,
// unscaled time and fixed physics steps. The counter is registered as a system: fixed steps add to
// a per-frame tally, and the frame hook that follows them folds it into the minimum and maximum,
// then clears it. That needs a frame's steps to run before its frame hook, otherwise the first
// frame would record zero. The parameterised test covers combinations of frame length and scale,
// while the later ones cover changed settings, refused values and the clock that manual advancing
// needs.
class StepCounter : public EngineSystem {
public:
    int steps = 0;
    int framesSeen = 0;
    int minPerFrame = 1 << 30;
    int maxPerFrame = 0;
    double lastDt = 0;

    void OnFixedStep(Engine&, double dt) override {
        ++steps;
        ++thisFrame_;
        lastDt = dt;
    }
    void OnFrame(Engine&) override {
        ++framesSeen;
        minPerFrame = std::min(minPerFrame, thisFrame_);
        maxPerFrame = std::max(maxPerFrame, thisFrame_);
        thisFrame_ = 0;
    }

private:
    int thisFrame_ = 0;
};

// One run of equal frames and its expected totals. Frame length is clamped first and scaled
// second, so 0.5 s at scale 2 gives 1/3 * 2 = 2/3 s of game time, which is 33 or 34 steps.
struct StepCase {
    double frameStep;
    double timeScale;
    int frames;
    int expectedSteps;  // over all frames, at the default fixed step of 0.02 s
    int minPerFrame;    // physics steps in the sparsest and the busiest frame
    int maxPerFrame;
    double expectedTime;  // scaled game time afterwards
    // Sum of the clamped frame lengths before scaling: three frames of 0.5 s count as 1.0 s here,
    // although 1.5 s of real time went by.
    double expectedUnscaled;
};

// Googletest finds this overload by argument-dependent lookup and uses it to show the parameter in
// readable form when a case fails.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "step " << c.frameStep << " scale " << c.timeScale << " x" << c.frames;
}

class FixedStepTest : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, RunsTheStepsTheScaledFrameTimeCovers) {
    const StepCase& c = GetParam();
    StepCounter counter;
    engine.AddSystem(&counter);
    auto* r = engine.CreateObject("Body")->AddComponent<Recorder>(journal, "body");
    engine.SetTimeScale(c.timeScale);

    Frames(c.frames, c.frameStep);

    EXPECT_EQ(counter.steps, c.expectedSteps);
    EXPECT_EQ(r->fixedUpdates, c.expectedSteps) << "components and systems step together";
    EXPECT_EQ(counter.minPerFrame, c.minPerFrame);
    EXPECT_EQ(counter.maxPerFrame, c.maxPerFrame);
    // At scale zero no step runs and lastDt keeps its initial 0, so the step length can only be
    // checked when steps are expected.
    if (c.expectedSteps > 0) {
        EXPECT_DOUBLE_EQ(counter.lastDt, 0.02);
    }
    const FrameTime& t = engine.time();
    EXPECT_NEAR(t.time, c.expectedTime, 1e-9);
    EXPECT_NEAR(t.unscaledTime, c.expectedUnscaled, 1e-9);
    EXPECT_NEAR(t.deltaTime, std::min(c.frameStep, 1.0 / 3.0) * c.timeScale, 1e-12);
    EXPECT_NEAR(t.unscaledDeltaTime, std::min(c.frameStep, 1.0 / 3.0), 1e-12);
    EXPECT_NEAR(t.realtimeSinceStartup, c.frameStep * c.frames, 1e-9) << "real time is not clamped";
    EXPECT_EQ(t.frameCount, c.frames);
    EXPECT_EQ(r->updates, c.frames) << "frames run whatever the time scale";
}

INSTANTIATE_TEST_SUITE_P(
    Engine, FixedStepTest,
    ::testing::Values(
        // 60 frames of 1/60 s make 1 s: 50 steps of 0.02 s, none or one per frame.
        StepCase{1.0 / 60.0, 1.0, 60, 50, 0, 1, 1.0, 1.0},
        StepCase{1.0 / 30.0, 1.0, 30, 50, 1, 2, 1.0, 1.0},
        StepCase{0.1, 1.0, 10, 50, 5, 5, 1.0, 1.0},
        // 0.5 s frames are clamped to the maximum frame step of 1/3 s: 16 or 17 steps.
        StepCase{0.5, 1.0, 3, 50, 16, 17, 1.0, 1.0},
        StepCase{1.0 / 60.0, 0.0, 60, 0, 0, 0, 0.0, 1.0},
        StepCase{1.0 / 30.0, 0.0, 30, 0, 0, 0, 0.0, 1.0}, StepCase{0.1, 0.0, 10, 0, 0, 0, 0.0, 1.0},
        StepCase{0.5, 0.0, 3, 0, 0, 0, 0.0, 1.0}, StepCase{1.0 / 60.0, 0.5, 60, 25, 0, 1, 0.5, 1.0},
        StepCase{1.0 / 30.0, 0.5, 30, 25, 0, 1, 0.5, 1.0},
        StepCase{0.1, 0.5, 10, 25, 2, 3, 0.5, 1.0}, StepCase{0.5, 0.5, 3, 25, 8, 9, 0.5, 1.0},
        StepCase{1.0 / 60.0, 2.0, 60, 100, 1, 2, 2.0, 1.0},
        StepCase{1.0 / 30.0, 2.0, 30, 100, 3, 4, 2.0, 1.0},
        StepCase{0.1, 2.0, 10, 100, 10, 10, 2.0, 1.0},
        StepCase{0.5, 2.0, 3, 100, 33, 34, 2.0, 1.0}));

// Each 0.02 s frame covers exactly one default step, so step counts equal frame counts: 30, then
// none while stopped, then 30 more. The paused frames leave no backlog to catch up on. After
// RemoveSystem the counter stays at 60 although frames go on.
TEST_F(EngineTest, TimeScaleZeroStopsPhysicsUntilItIsRaisedAgain) {
    StepCounter counter;
    engine.AddSystem(&counter);
    Frames(30, 0.02);
    const int before = counter.steps;
    EXPECT_EQ(before, 30);
    engine.SetTimeScale(0.0);
    Frames(30, 0.02);
    EXPECT_EQ(counter.steps, before);
    engine.SetTimeScale(1.0);
    Frames(30, 0.02);
    EXPECT_EQ(counter.steps, before + 30);
    engine.RemoveSystem(&counter);
    Frames(5, 0.02);
    EXPECT_EQ(counter.steps, before + 30);
}

// A refused value leaves the last accepted scale, 0.5, in place and logs once. NaN needs its own
// check, since a plain "less than zero" comparison is false for it.
TEST_F(EngineTest, NegativeOrNonFiniteTimeScaleIsRefused) {
    engine.SetTimeScale(0.5);
    engine.SetTimeScale(-1.0);
    engine.SetTimeScale(std::nan(""));
    engine.SetTimeScale(INFINITY);
    EXPECT_EQ(engine.time().timeScale, 0.5);
    EXPECT_EQ(log.Count("time scale"), 3);
}

// The same deltaTime field reads differently by phase: the fixed step inside onFixedUpdate, the
// scaled frame time inside onUpdate. Here that is 0.02 s against 0.1 * 0.5 = 0.05 s, so the engine
// has to put the frame's value back after stepping.
TEST_F(EngineTest, PhysicsHooksReadTheFixedStepAsTheFrameTime) {
    std::vector<double> inSteps;
    double inUpdate = 0;
    auto* body = engine.CreateObject("Body")->AddComponent<Scripted>();
    body->onFixedUpdate = [&](Scripted& s) { inSteps.push_back(s.engine().time().deltaTime); };
    body->onUpdate = [&](Scripted& s) { inUpdate = s.engine().time().deltaTime; };
    engine.SetTimeScale(0.5);
    Frames(10, 0.1);
    // Without this check the loop below would pass even if no step had run.
    ASSERT_FALSE(inSteps.empty());
    for (double dt : inSteps) {
        EXPECT_DOUBLE_EQ(dt, engine.time().fixedDeltaTime);
    }
    EXPECT_DOUBLE_EQ(inUpdate, 0.05) << "the frame keeps its own scaled time";
}

TEST_F(EngineTest, FixedAndMaximumStepsAreSettable) {
    StepCounter counter;
    engine.AddSystem(&counter);
    engine.SetFixedDeltaTime(0.05);
    engine.SetMaximumDeltaTime(0.1);
    engine.SetFixedDeltaTime(0.0);  // refused
    Frames(4, 0.25);                // each frame clamped to 0.1 s: two steps of 0.05 s
    EXPECT_EQ(counter.steps, 8);
    EXPECT_DOUBLE_EQ(counter.lastDt, 0.05);
    EXPECT_NEAR(engine.time().time, 0.4, 1e-9);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fixed step"));
}

// The frame count is rounded up: 1.0 / 0.25 gives 4 frames, and 0.1 s still costs one full 0.25 s
// frame, so game time ends at 1.25 s and not 1.1 s.
TEST_F(EngineTest, AdvanceRunsWholeFramesUntilTheTimeHasPassed) {
    Seconds(1.0, 0.25);
    EXPECT_EQ(Frame(), 4);
    Seconds(0.1, 0.25);  // a part of a frame still runs a whole frame
    EXPECT_EQ(Frame(), 5);
    EXPECT_NEAR(engine.time().time, 1.25, 1e-12);
}

// On a real clock both advance calls log an error and run no frame, while Tick still runs one. The
// length of that frame depends on the machine, so only its upper bound is checked.
TEST(EngineRealClockTest, AdvanceNeedsTheDeterministicClock) {
    LogCapture log;
    RealClock clock;
    Engine engine{clock};
    engine.AdvanceFrames(3);
    engine.Advance(1.0);
    EXPECT_EQ(engine.time().frameCount, 0);
    EXPECT_EQ(log.Count("deterministic clock"), 2);
    engine.Tick();
    EXPECT_EQ(engine.time().frameCount, 1);
    EXPECT_LE(engine.time().unscaledDeltaTime, engine.time().maximumDeltaTime);
}

}  // namespace
}  // namespace fo::test
