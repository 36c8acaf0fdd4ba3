// The elapsed clock of a level run: counting, pausing, the reference time, one per scene.

#include "TimerFixture.h"

namespace flow::test {
namespace {

TEST_F(ElapsedClockTest, CountsScaledTimeOnlyWhileUnpaused) {
    // A new clock starts paused and leaves its label empty until it first counts.
    ElapsedClock* elapsed = MakeClock(1);
    Frames(40);  // the briefing: paused
    EXPECT_EQ(elapsed->elapsed, 0.0f);
    EXPECT_EQ(label->text(), "");

    Play(2.0);
    EXPECT_EQ(elapsed->elapsed, 2.0f);
    EXPECT_EQ(label->text(), "00:02");
    EXPECT_EQ(elapsed->shownText, "00:02");

    engine.SetTimeScale(0.0);  // pause screen or objectives view
    Frames(40);
    EXPECT_EQ(elapsed->elapsed, 2.0f);

    // Four frames at half speed add 0.5 s, so a frame is 0.25 s unscaled; such sums are exact in
    // binary, which allows EXPECT_EQ.
    engine.SetTimeScale(0.5);
    Frames(4);
    EXPECT_EQ(elapsed->elapsed, 2.5f);

    // The time scale is still 0.5 here, so the clock's own flag alone has to stop it.
    elapsed->paused = true;  // the level-complete sequence
    Frames(40);
    EXPECT_EQ(elapsed->elapsed, 2.5f);
}

TEST_F(ElapsedClockTest, EveryRunsClockStartsPausedWhateverTheLastRunLeft) {
    ElapsedClock* first = MakeClock(1);
    Play(1.0);  // a run that fails: nothing pauses its clock again
    // The old clock must be gone before the next is made, or the new one would count as a second
    // clock and remove itself.
    engine.Destroy(&first->gameObject());
    Frames(1);
    ElapsedClock* next = MakeClock(1);
    Frames(8);  // the next run's briefing
    EXPECT_TRUE(next->paused);
    EXPECT_EQ(next->elapsed, 0.0f);
}

TEST_F(ElapsedClockTest, ReferenceTimeComesFromTheStoredLevel) {
    EXPECT_EQ(MakeClock(2)->referenceTime, 90.0f);
}

TEST_F(ElapsedClockTest, ALevelWithoutAReferenceTimeKeepsTheDefault) {
    for (int level : {18, 0}) {
        // Without clearing, the message logged for level 18 would also satisfy the check for level
        // 0.
        log.Clear();
        ElapsedClock* elapsed = MakeClock(level);
        EXPECT_EQ(elapsed->referenceTime, ElapsedClock::kDefaultReferenceTime) << level;
        EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "has no reference time")) << level;
        engine.Destroy(&elapsed->gameObject());
        Frames(1);
    }
}

TEST_F(ElapsedClockTest, WithoutTheAssetTheReferenceTimeIsKept) {
    // Level 1 is stored so that the missing table, and not an unusual level number, is the cause
    // of the error.
    store.SetInt("LevelNumber", 1);
    auto* elapsed = engine.CreateObject("Clock")->AddComponent<ElapsedClock>();
    Frames(1);
    EXPECT_EQ(elapsed->referenceTimes, nullptr);
    EXPECT_EQ(elapsed->referenceTime, ElapsedClock::kDefaultReferenceTime);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no LevelReferenceTimes"));
}

// The newcomer gives way and the first clock goes on counting. Only the component is removed; its
// object stays and can still be queried.
TEST_F(ElapsedClockTest, ASecondClockRemovesItself) {
    ElapsedClock* first = MakeClock(1, "First");
    fo::GameObject* secondObject = engine.CreateObject("Second");
    secondObject->AddComponent<ElapsedClock>();
    Frames(1);

    EXPECT_EQ(secondObject->GetComponent<ElapsedClock>(), nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<ElapsedClock>().size(), 1u);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Warning, "a second elapsed clock removes itself"));
    Play(1.0);
    EXPECT_EQ(first->elapsed, 1.0f);
}

// Level 3 has to give its own 200, with nothing kept from the clock of level 1.
TEST_F(ElapsedClockTest, TheNextScenesClockReadsItsOwnReference) {
    ElapsedClock* first = MakeClock(1);
    engine.Destroy(&first->gameObject());
    Frames(1);
    ElapsedClock* next = MakeClock(3);
    EXPECT_EQ(engine.FindObjectsOfType<ElapsedClock>().size(), 1u);
    EXPECT_EQ(next->referenceTime, 200.0f);
}

}  // namespace
}  // namespace flow::test
