// The mission countdown: its display, its time-out (a failure only while a task is open,
// and only once), and its standstill while the game is paused.

#include "flow/TimerFixture.h"

namespace flow::test {
namespace {

TEST_F(CountdownTest, IsIdleUntilStarted) {
    OpenTasks(1);
    Frames(400);
    EXPECT_TRUE(timer->stopped);
    EXPECT_EQ(timer->timeLeft, 0.0f);
    EXPECT_FALSE(Failed());
    EXPECT_EQ(label->text(), "");
}

TEST_F(CountdownTest, FirstTextIsWrittenAFifthOfASecondLaterAndReads059) {
    constexpr double kFrame = 1.0 / 60.0;
    Frames(1, kFrame);
    timer->StartCountdown(60.0f);

    // The start already ran one step: just under a minute, seconds capped at 59.
    EXPECT_FALSE(timer->stopped);
    EXPECT_LT(timer->timeLeft, 60.0f);
    EXPECT_GT(timer->timeLeft, 59.9f);
    EXPECT_EQ(timer->minutes, 0.0f);
    EXPECT_EQ(timer->seconds, 59.0f);
    EXPECT_EQ(label->text(), "");

    Frames(11, kFrame);  // 0.18 s
    EXPECT_EQ(label->text(), "");
    Frames(2, kFrame);  // 0.22 s
    EXPECT_EQ(label->text(), "0:59");
    EXPECT_EQ(timer->TimerText(), "0:59");
}

TEST_F(CountdownTest, CountsDownInScaledTimeAndShowsMinutesAndSeconds) {
    timer->StartCountdown(90.0f);  // 89.75 after the first step
    Frames(39);                    // 80.0
    EXPECT_FLOAT_EQ(timer->timeLeft, 80.0f);
    EXPECT_EQ(timer->minutes, 1.0f);
    EXPECT_FLOAT_EQ(timer->seconds, 20.0f);
    EXPECT_EQ(label->text(), "1:20");
    Frames(2);  // 79.5: seconds 19.5 round to 20
    EXPECT_EQ(label->text(), "1:20");
    Frames(1);  // 79.25
    EXPECT_EQ(label->text(), "1:19");
}

TEST_F(CountdownTest, FailsTheLevelInTheFirstFrameBelowZeroWhileATaskIsOpen) {
    OpenTasks(1);
    timer->StartCountdown(60.0f);  // 59.75
    Frames(239);                   // exactly 0: not below zero yet
    EXPECT_FALSE(Failed());
    EXPECT_FALSE(run->timedOut);
    EXPECT_FALSE(timer->stopped);
    EXPECT_EQ(label->text(), "0:00");

    Frames(1);
    EXPECT_TRUE(run->timedOut);
    EXPECT_TRUE(Failed());
    EXPECT_TRUE(timer->stopped);
    EXPECT_TRUE(timer->timedOut);
    EXPECT_EQ(timer->minutes, 0.0f);
    EXPECT_EQ(timer->seconds, 0.0f);
    // The interstitial request comes before the failure, and the failure already knows its
    // cause (without one the controller logs "Code in else text").
    const int adRequest = LogIndex("LevelRun: no AdManager is alive");
    EXPECT_GE(adRequest, 0);
    EXPECT_GT(LogIndex("Level Fail is called"), adRequest);
    EXPECT_EQ(LogIndex("Code in else text"), -1);

    Frames(100);
    EXPECT_EQ(log.Count("MissionCountdown: time out with 1 task(s) open"), 1);
    EXPECT_EQ(label->text(), "0:00");
    EXPECT_EQ(timer->RunningRoutineCount(), 0);  // the display ended with the countdown
}

TEST_F(CountdownTest, WithNoTaskOpenTheCountdownJustEndsAtZero) {
    OpenTasks(0);
    timer->StartCountdown(2.0f);
    Frames(20);
    EXPECT_FALSE(Failed());
    EXPECT_FALSE(run->timedOut);
    EXPECT_TRUE(timer->stopped);
    EXPECT_TRUE(timer->timedOut);
    EXPECT_EQ(label->text(), "0:00");
    EXPECT_EQ(LogIndex("LevelRun: no AdManager"), -1);  // no interstitial either
}

TEST_F(CountdownTest, ATimeOutIsHandledOncePerScene) {
    OpenTasks(0);
    timer->StartCountdown(1.0f);
    Frames(8);
    ASSERT_TRUE(timer->timedOut);

    OpenTasks(1);  // a later countdown that runs out with a task open fails nothing
    timer->StartCountdown(1.0f);
    Frames(8);
    EXPECT_TRUE(timer->stopped);
    EXPECT_FALSE(Failed());
}

TEST_F(CountdownTest, StandsStillWhileTheTimeScaleIsZero) {
    OpenTasks(1);
    timer->StartCountdown(60.0f);
    Frames(10);  // 57.25
    ASSERT_EQ(label->text(), "0:57");

    engine.SetTimeScale(0.0);
    Frames(400);  // 100 s of real time
    EXPECT_FLOAT_EQ(timer->timeLeft, 57.25f);
    EXPECT_EQ(label->text(), "0:57");
    EXPECT_FALSE(Failed());

    engine.SetTimeScale(1.0);
    Frames(229);  // 0
    EXPECT_FALSE(Failed());
    Frames(1);
    EXPECT_TRUE(Failed());
}

TEST_F(CountdownTest, ASecondStartRestartsFromTheNewValueWithASecondDisplay) {
    OpenTasks(1);
    timer->StartCountdown(60.0f);
    Frames(40);  // 49.75
    ASSERT_EQ(label->text(), "0:50");

    timer->StartCountdown(60.0f);
    EXPECT_FLOAT_EQ(timer->timeLeft, 59.75f);
    EXPECT_EQ(timer->RunningRoutineCount(), 2);
    Frames(1);
    EXPECT_EQ(label->text(), "0:59");

    Frames(239);  // below zero: both displays end, one failure
    EXPECT_TRUE(Failed());
    EXPECT_EQ(log.Count("MissionCountdown: time out with"), 1);
    Frames(2);
    EXPECT_EQ(timer->RunningRoutineCount(), 0);
    EXPECT_EQ(label->text(), "0:00");
}

TEST_F(CountdownTest, WithoutALevelControllerTheTimeOutIsLoggedAndSkipped) {
    engine.Destroy(&controller->gameObject());
    Frames(1);
    OpenTasks(2);
    timer->StartCountdown(0.5f);
    Frames(4);
    EXPECT_TRUE(timer->stopped);
    EXPECT_TRUE(run->timedOut);
    EXPECT_EQ(log.Count("LevelRun: the level controller is gone; level failed skipped"), 1);
}

TEST_F(CountdownTest, WithoutAKillCounterNothingFails) {
    engine.Destroy(&counter->gameObject());
    Frames(1);
    timer->StartCountdown(0.5f);
    Frames(4);
    EXPECT_TRUE(timer->stopped);
    EXPECT_FALSE(Failed());
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "the level run has no kill counter"));
}

}  // namespace
}  // namespace flow::test
