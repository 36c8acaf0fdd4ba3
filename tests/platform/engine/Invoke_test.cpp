// Delayed and repeating calls by name, in scaled game time.

#include "platform/engine/EngineFixture.h"

#include <gmock/gmock.h>

#include <vector>

namespace fo::test {
namespace {

using ::testing::ElementsAre;

// Checks named calls that a component schedules for later, with the game time or frame of each run
// as evidence. Tests schedule on one owner, run frames of fixed length and compare what was
// recorded; pending calls belong to the component that made them. The step is a power of two, so
// its sums are exact in binary and times can be compared without a tolerance.
constexpr double kStep = 0.125;

class InvokeTest : public EngineTest {
protected:
    Scripted* owner = engine.CreateObject("Owner")->AddComponent<Scripted>();
    std::vector<double> calls;  // game time of each call

    // Reads the time when the scheduled call runs, not when it is scheduled.
    std::function<void()> Note() {
        return [this] { calls.push_back(engine.time().time); };
    }
};

// Three frames reach 0.375 s, so nothing has run; the fourth reaches 0.5 s and runs it. The
// remaining four frames show that it does not repeat.
TEST_F(InvokeTest, DelayedCallRunsOnceWhenItsDelayHasPassed) {
    owner->Invoke("Fire", Note(), 0.5);
    EXPECT_TRUE(owner->IsInvoking("Fire"));
    EXPECT_TRUE(owner->IsInvoking());
    EXPECT_FALSE(owner->IsInvoking("Reload"));
    Frames(3, kStep);
    EXPECT_TRUE(calls.empty());
    Frames(5, kStep);
    EXPECT_THAT(calls, ElementsAre(0.5));
    EXPECT_FALSE(owner->IsInvoking("Fire"));
}

TEST_F(InvokeTest, RepeatingCallRunsAfterItsDelayThenAtItsRate) {
    owner->InvokeRepeating("Spawn", Note(), 0.25, 0.5);
    Frames(16, kStep);  // 2 s
    EXPECT_THAT(calls, ElementsAre(0.25, 0.75, 1.25, 1.75));
    EXPECT_TRUE(owner->IsInvoking("Spawn"));
}

// Game time stands at 0 during the pause, so the zero-delay call runs once and its next run, due
// at 0.25 s, waits along with the other call. Two frames after the scale is restored, both are
// due.
TEST_F(InvokeTest, CallsWaitWhileTimeScaleIsZero) {
    owner->Invoke("Fire", Note(), 0.25);
    owner->InvokeRepeating("Spawn", Note(), 0.0, 0.25);
    engine.SetTimeScale(0.0);
    Frames(10, kStep);
    EXPECT_THAT(calls, ElementsAre(0.0)) << "only the repeating call due at once ran";
    engine.SetTimeScale(1.0);
    Frames(2, kStep);
    EXPECT_THAT(calls, ElementsAre(0.0, 0.25, 0.25));
}

TEST_F(InvokeTest, CancelByNameLeavesTheOthers) {
    int fire = 0;
    int spawn = 0;
    owner->InvokeRepeating(
        "Fire", [&] { ++fire; }, 0.125, 0.125);
    owner->InvokeRepeating(
        "Spawn", [&] { ++spawn; }, 0.125, 0.125);
    Frames(2, kStep);
    owner->CancelInvoke("Fire");
    EXPECT_FALSE(owner->IsInvoking("Fire"));
    EXPECT_TRUE(owner->IsInvoking("Spawn"));
    Frames(2, kStep);
    EXPECT_EQ(fire, 2);
    EXPECT_EQ(spawn, 4);
}

// The other component uses the same name on purpose: names are matched per component, so its calls
// carry on.
TEST_F(InvokeTest, CancelAllStopsEveryCallOfThisComponentOnly) {
    int mine = 0;
    int theirs = 0;
    auto* other = engine.CreateObject("Other")->AddComponent<Scripted>();
    owner->Invoke(
        "Fire", [&] { ++mine; }, 0.25);
    owner->InvokeRepeating(
        "Spawn", [&] { ++mine; }, 0.125, 0.125);
    other->InvokeRepeating(
        "Spawn", [&] { ++theirs; }, 0.125, 0.125);
    owner->CancelInvoke();
    EXPECT_FALSE(owner->IsInvoking());
    Frames(4, kStep);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 4);
}

TEST_F(InvokeTest, CallsSurviveDisablingTheComponent) {
    owner->InvokeRepeating("Spawn", Note(), 0.125, 0.125);
    owner->SetEnabled(false);
    Frames(2, kStep);
    EXPECT_EQ(calls.size(), 2u);
}

// Two frames run it twice. Destruction takes effect only after the calls of the third frame, which
// makes 3, and the last three frames add nothing.
TEST_F(InvokeTest, CallsEndWithTheComponentsDestruction) {
    int count = 0;
    owner->InvokeRepeating(
        "Spawn", [&] { ++count; }, 0.125, 0.125);
    Frames(2, kStep);
    engine.Destroy(&owner->gameObject());
    Frames(4, kStep);
    EXPECT_EQ(count, 3) << "the frame of the Destroy call still runs it";
}

// Cancelling from inside the call must also stop the rescheduling that would follow it, otherwise
// the count would reach 4.
TEST_F(InvokeTest, CallThatCancelsItselfDoesNotRepeat) {
    int count = 0;
    owner->InvokeRepeating(
        "Once",
        [&] {
            ++count;
            owner->CancelInvoke("Once");
        },
        0.0, 0.125);
    Frames(4, kStep);
    EXPECT_EQ(count, 1);
}

// The second call has no delay and is due at once, yet it runs in frame 2. Running it in the same
// pass would let a call that reschedules itself keep a frame from ending.
TEST_F(InvokeTest, CallMadeByACallWaitsForALaterPass) {
    std::vector<std::int64_t> frames;
    owner->Invoke(
        "First",
        [&] {
            frames.push_back(Frame());
            owner->Invoke(
                "Second", [&] { frames.push_back(Frame()); }, 0.0);
        },
        0.0);
    Frames(3, kStep);
    EXPECT_THAT(frames, ElementsAre(1, 2));
}

// A rate of zero is due again immediately, so the once-per-frame limit is what keeps it from
// looping within a frame.
TEST_F(InvokeTest, ZeroRateRepeatsOncePerFrame) {
    int count = 0;
    owner->InvokeRepeating(
        "Every", [&] { ++count; }, 0.0, 0.0);
    Frames(5, kStep);
    EXPECT_EQ(count, 5);
}

}  // namespace
}  // namespace fo::test
