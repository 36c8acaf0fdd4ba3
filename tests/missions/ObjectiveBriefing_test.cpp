// The briefing component: the objective lines typed over game time, the OK button at the
// end, and the ticks of the level-complete panel and of the objectives view.

#include "ObjectiveFixture.h"

#include <optional>

namespace missions::test {
namespace {

TEST_F(BriefingTest, TakesTheLevelIndexAndTheLevelsLinesWhenItComesAlive) {
    Activate(2);

    EXPECT_EQ(briefing->levelIndex, 1);
    EXPECT_EQ(Records(1)[0].taskText, "Fire at most 40");
    EXPECT_EQ(Records(1)[1].taskText, "Keep 50 health");
    EXPECT_EQ(Records(1)[2].taskText, "Barrel");
    EXPECT_EQ(Records(1)[3].taskText, "");  // only three lines exist
    EXPECT_EQ(Records(0)[0].taskText, "");  // other levels are left alone
}

TEST_F(BriefingTest, TypesACharacterPerWaitAndPausesBetweenLines) {
    Activate(1);
    briefing->StartTyping();

    EXPECT_EQ(briefing->briefingText1, "Kill 2");
    EXPECT_EQ(briefing->briefingText2, "Heads");
    EXPECT_EQ(briefing->briefingText3, "Kill 2 again");
    EXPECT_EQ(typed[0]->text(), "K");  // the first character comes at once
    Frames(1);
    EXPECT_EQ(typed[0]->text(), "Ki");
    Frames(4);
    EXPECT_EQ(typed[0]->text(), "Kill 2");

    // The 0.4 s pause between lines, in game time.
    Frames(36);
    EXPECT_EQ(typed[1]->text(), "");
    Frames(14);
    EXPECT_FALSE(typed[1]->text().empty());
    EXPECT_FALSE(okButton->activeSelf());
    EXPECT_FALSE(briefing->typingCompleted);

    FramesUntilTyped();
    EXPECT_EQ(typed[0]->text(), "Kill 2");
    EXPECT_EQ(typed[1]->text(), "Heads");
    EXPECT_EQ(typed[2]->text(), "Kill 2 again");
    EXPECT_TRUE(okButton->activeSelf());
    EXPECT_TRUE(briefing->typingCompleted);
}

TEST_F(BriefingTest, OkButtonAppearsOnlyWhenTheLastCharacterIsTyped) {
    Activate(1);
    briefing->StartTyping();
    while (typed[2]->text() != "Kill 2 again") {
        ASSERT_FALSE(okButton->activeSelf()) << "typed so far: " << typed[2]->text();
        ASSERT_LT(engine.time().time, 10.0) << "the briefing never finished";
        Frames(1);
    }
    // The last character's wait still runs before the button comes.
    EXPECT_FALSE(okButton->activeSelf());
    Frames(1);
    EXPECT_TRUE(okButton->activeSelf());
    EXPECT_TRUE(briefing->typingCompleted);
}

TEST_F(BriefingTest, EveryCharacterClicksOnceAtHalfVolume) {
    Activate(1);
    briefing->StartTyping();
    FramesUntilTyped();

    int clicks = 0;
    for (const fo::AudioEvent& e : audioBackend.Events(fo::AudioEventKind::Start)) {
        if (e.clip == "Typing") {
            ++clicks;
            EXPECT_FLOAT_EQ(e.volume, 0.5f);
        }
    }
    EXPECT_EQ(clicks, 6 + 5 + 12);
}

TEST_F(BriefingTest, TypingStandsStillWhileTheGameIsPaused) {
    Activate(1);
    briefing->StartTyping();
    engine.SetTimeScale(0.0);
    Frames(200);
    EXPECT_EQ(typed[0]->text(), "K");
    EXPECT_FALSE(briefing->typingCompleted);

    engine.SetTimeScale(1.0);
    Frames(1);
    EXPECT_EQ(typed[0]->text(), "Ki");
}

TEST_F(BriefingTest, AnEmptyLineGoesStraightToThePause) {
    briefing->objectiveLines2[0] = "";
    Activate(1);
    briefing->StartTyping();
    Frames(5);
    ASSERT_EQ(typed[0]->text(), "Kill 2");

    // Two pauses back to back: line 3 starts 0.8 s after line 1 ended.
    Frames(75);
    EXPECT_EQ(typed[2]->text(), "");
    Frames(12);
    EXPECT_FALSE(typed[2]->text().empty());
    EXPECT_EQ(typed[1]->text(), "");

    FramesUntilTyped();
    EXPECT_TRUE(okButton->activeSelf());
}

TEST_F(BriefingTest, ALevelOutsideTheContentTypesNothingButStillOffersOk) {
    for (int stored : {18, 0}) {
        SCOPED_TRACE(stored);
        engine.Shutdown();
        log.Clear();
        Build();
        Activate(stored);
        EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "outside levelsInfo"));

        briefing->StartTyping();
        EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "objectiveLines1 has no line"));
        EXPECT_LT(FramesUntilTyped(), 100);
        EXPECT_TRUE(okButton->activeSelf());
        for (fo::Text* label : typed) {
            EXPECT_EQ(label->text(), "");
        }

        briefing->ShowResults();
        briefing->TickAchievedObjectives();
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(levelUpTicks[i]->isOn());
            EXPECT_FALSE(viewTicks[i]->isOn());
        }
        EXPECT_EQ(briefing->EvaluateObjective(1), std::nullopt);
    }
}

// Level 2: at most 40 bullets, health kept at 50, one barrel hit, and a fourth (grenade)
// objective that is evaluated but has no line or tick.
void PlayLevelTwo(ObjectiveCounters& counters, bool healthKept) {
    counters.bulletsFired = 40;
    counters.playerHealth = healthKept ? 50.0f : 30.0f;
    counters.barrelHits = 1;
    counters.grenadeHits = 2;
}

TEST_F(BriefingTest, LevelCompletePanelShowsTheLinesAndTicksWhatWasAchieved) {
    Activate(2);
    PlayLevelTwo(run->counters, false);

    briefing->ShowResults();

    EXPECT_EQ(levelUpLines[0]->text(), "Fire at most 40");
    EXPECT_EQ(levelUpLines[1]->text(), "Keep 50 health");
    EXPECT_EQ(levelUpLines[2]->text(), "Barrel");
    EXPECT_TRUE(levelUpTicks[0]->isOn());
    EXPECT_FALSE(levelUpTicks[1]->isOn());
    EXPECT_TRUE(levelUpTicks[2]->isOn());
    EXPECT_TRUE(Records(1)[3].taskDone);  // evaluated, not shown
    for (fo::Toggle* tick : viewTicks) {
        EXPECT_FALSE(tick->isOn());  // the objectives view is not touched
    }
}

TEST_F(BriefingTest, ATickIsNeverSwitchedOff) {
    Activate(2);
    PlayLevelTwo(run->counters, true);
    briefing->ShowResults();
    briefing->TickAchievedObjectives();
    ASSERT_TRUE(levelUpTicks[1]->isOn());
    ASSERT_TRUE(viewTicks[1]->isOn());

    run->counters.playerHealth = 10.0f;  // hurt badly afterwards
    briefing->ShowResults();
    briefing->TickAchievedObjectives();

    EXPECT_FALSE(Records(1)[1].taskDone);
    EXPECT_TRUE(levelUpTicks[1]->isOn());
    EXPECT_TRUE(viewTicks[1]->isOn());
}

TEST_F(BriefingTest, ObjectivesViewTicksTheAchievedObjectivesOnly) {
    Activate(1);
    run->counters.enemiesKilled = 2;  // kills done twice over, no head shot

    briefing->TickAchievedObjectives();

    EXPECT_TRUE(viewTicks[0]->isOn());
    EXPECT_FALSE(viewTicks[1]->isOn());
    EXPECT_TRUE(viewTicks[2]->isOn());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(levelUpTicks[i]->isOn());
        EXPECT_EQ(levelUpLines[i]->text(), "");
    }
}

TEST_F(BriefingTest, EachRunCountsFromZero) {
    Activate(1);
    run->counters.enemiesKilled = 1;  // one kill, then the run failed
    engine.Shutdown();                // the scene goes, and its run with it
    Build();
    Activate(1);
    run->counters.enemiesKilled += 1;

    EXPECT_EQ(briefing->EvaluateObjective(1), false) << "the failed run's kill is not carried";
}

TEST_F(BriefingTest, EvaluateObjectiveCountsFromOneAndKnowsTheLevelsSize) {
    Activate(1);
    run->counters.enemiesKilled = 2;

    EXPECT_EQ(briefing->EvaluateObjective(1), true);
    EXPECT_EQ(briefing->EvaluateObjective(2), false);
    EXPECT_EQ(briefing->EvaluateObjective(3), true);
    EXPECT_EQ(briefing->EvaluateObjective(0), std::nullopt);
    EXPECT_EQ(briefing->EvaluateObjective(4), std::nullopt);
}

}  // namespace
}  // namespace missions::test
