// The kill and task counter: the counter text, the bounty, completing a level by its last
// enemy or its last task, the task object and banner in between, and the soldiers' deaths
// reaching it through their binding.

#include "KillCounterFixture.h"
#include "missions/GameContent.h"
#include "missions/LevelSoldiers.h"
#include "platform/fpskit/enemies/Soldier.h"

#include <filesystem>

namespace counting_test {
namespace {

using Calls = std::vector<std::string>;

// A kill pays 100, so two kills take the balance from 0 to 200. The counter text reads enemies
// left over the level's total, and the second number stays at 2 while the first goes down.
TEST_F(LevelSceneTest, LevelOneCountsDownPaysAndCompletesOnTheLastKill) {
    Play(1);
    EXPECT_EQ(CounterLabel(), "2 / 2");

    Counter().OnEnemyDown();
    EXPECT_EQ(CounterLabel(), "1 / 2");
    EXPECT_EQ(Balance(), 100.0f);
    EXPECT_EQ(run->wallet->earned, 100.0f);
    EXPECT_TRUE(Journal().empty()) << "an enemy is left";
    EXPECT_TRUE(BannerShown());

    Counter().OnEnemyDown();
    EXPECT_EQ(CounterLabel(), "0 / 2");
    EXPECT_EQ(Balance(), 200.0f);
    EXPECT_FALSE(BannerShown()) << "the banner is hidden";
    // The whole journal is compared, not searched, so an extra call, a missing one or a swapped
    // pair fails the test.
    EXPECT_EQ(Journal(), (Calls{"LevelComplete", "RequestInterstitial"}))
        << "level complete first, the interstitial request after it";
}

TEST_F(LevelSceneTest, KillsAfterTheLastStillPayAndRepeatTheCompletion) {
    Play(1);
    // Level 1 has two enemies, so the third kill arrives with the count already at 0.
    KillAll(3);
    // The count stops at 0 instead of going to -1, which would also spoil the counter text. The
    // pay has no such floor: 3 kills at 100 give 300.
    EXPECT_EQ(Counter().enemiesLeft, 0);
    EXPECT_EQ(CounterLabel(), "0 / 2");
    EXPECT_EQ(Balance(), 300.0f);
    // The second kill logs the first pair of calls and the third kill logs the same pair again.
    // The counter keeps no record of having completed the level.
    EXPECT_EQ(Journal(), (Calls{"LevelComplete", "RequestInterstitial", "LevelComplete",
                                "RequestInterstitial"}))
        << "the controller ignores the second completion";
}

// Level 2 starts with 3 enemies and no tasks. A task reported there must not take the count to -1
// or be mistaken for the last task, which would end the level with all 3 enemies standing.
TEST_F(LevelSceneTest, ATaskOfALevelWithoutTasksDoesNothing) {
    Play(2);
    Counter().OnTaskDone();
    EXPECT_EQ(Counter().tasksLeft, 0);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Counter().enemiesLeft, 3);
}

TEST_F(LevelSceneTest, InAOneTaskLevelTheLastKillRevealsTheTaskAndTheTaskCompletes) {
    Play(9);
    EXPECT_EQ(CounterLabel(), "6 / 6");
    fo::GameObject* task = Find("Task_9");
    // The panel is switched off by hand so that finding it shown after the kills proves that the
    // last kill brought it up.
    Find("Banner/Panel")->SetActive(false);

    KillAll(6);
    EXPECT_TRUE(task->activeSelf()) << "the level's task object comes in";
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(BannerText(), "New Gun is visible in radar Pick It before Time out!");
    EXPECT_TRUE(Journal().empty()) << "killing every enemy does not complete a task level";
    EXPECT_EQ(Balance(), 600.0f);

    Counter().OnTaskDone();
    EXPECT_EQ(Counter().tasksLeft, 0);
    EXPECT_FALSE(BannerShown());
    // This is the reverse of the order on the kill path, where LevelComplete comes first. The two
    // paths are pinned separately, so sharing one routine between them would break one of the
    // tests.
    EXPECT_EQ(Journal(), (Calls{"RequestInterstitial", "LevelComplete"}))
        << "the task path requests the interstitial first";
    Counter().OnTaskDone();
    EXPECT_EQ(Journal().size(), 2u) << "no task left: ignored";
}

TEST_F(LevelSceneTest, AOneTaskLevelWithoutItsTaskObjectOnlyCountsDown) {
    Play(10);  // no task object in this scene
    // Hidden first for the same reason as in level 9: a panel left on from the start would look
    // like one raised by the last kill.
    Find("Banner/Panel")->SetActive(false);
    KillAll(7);
    EXPECT_FALSE(BannerShown()) << "an empty entry skips the activation and its banner";
    EXPECT_TRUE(Journal().empty());
}

// Level 13 goes through three stages. The seventh kill shows the message for two tasks left, the
// first task done brings in the task object with the message for one task left, and the second
// hides the banner and completes the level.
TEST_F(LevelSceneTest, ATwoTaskLevelFollowsItsStages) {
    Play(13);
    fo::GameObject* task = Find("Task_13");
    KillAll(7);
    EXPECT_EQ(BannerText(), "Hi Find Rocket Launcher Showing in radar");
    EXPECT_FALSE(task->activeSelf()) << "the task object comes with the first task done";

    Counter().OnTaskDone();
    EXPECT_TRUE(task->activeSelf());
    EXPECT_EQ(BannerText(), "Hi Find Army Truck & Shoot It Before Time Out");
    EXPECT_TRUE(BannerShown());
    EXPECT_TRUE(Journal().empty());

    Counter().OnTaskDone();
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(Journal(), (Calls{"RequestInterstitial", "LevelComplete"}));
}

// Completion by tasks looks at the tasks alone. Both are reported here with 7 enemies standing,
// and the level still completes.
TEST_F(LevelSceneTest, TasksDoneBeforeTheEnemiesAreDownStillCompleteTheLevel) {
    Play(13);
    Counter().OnTaskDone();
    Counter().OnTaskDone();
    EXPECT_EQ(Counter().enemiesLeft, 7);
    EXPECT_EQ(CounterLabel(), "7 / 7") << "tasks do not refresh the counter";
    EXPECT_EQ(Journal(), (Calls{"RequestInterstitial", "LevelComplete"}));
}

TEST_F(LevelSceneTest, AKillWithoutAWalletStillCounts) {
    Play(1);
    engine.Destroy(Find("Wallet"));
    // A frame runs between the destroy and the kill, so that the counter meets a run whose wallet
    // has gone.
    engine.AdvanceFrames(1);
    Counter().OnEnemyDown();
    EXPECT_EQ(CounterLabel(), "1 / 2");
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "the level run has no wallet"));
    // The kill is counted but not paid: the missing wallet costs the 100 and nothing else.
    EXPECT_EQ(Balance(), 0.0f);
}

TEST_F(LevelSceneTest, AnUnwiredLevelControllerIsLoggedNotCalled) {
    Play(1);
    run->levelComplete = nullptr;
    KillAll(2);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no level-complete hook is wired"));
    // The interstitial request still goes out, so the missing hook is skipped without cutting
    // short the rest of the completion.
    EXPECT_EQ(Journal(), (Calls{"RequestInterstitial"}));
}

TEST_F(LevelSceneTest, TheTalliesOnlyCount) {
    Play(1);
    Counter().OnHeadShot();
    Counter().OnHeadShot();
    Counter().OnGrenadeKill();
    EXPECT_EQ(Counter().headShots, 2);
    EXPECT_EQ(Counter().grenadeKills, 1);
    // Two head shots and a grenade kill leave both enemies on the count. A kill is counted through
    // OnEnemyDown, so a tally that also counted down would take one enemy off twice.
    EXPECT_EQ(Counter().enemiesLeft, 2);
}

// The shipped level 1's soldiers, built into its content root and bound to the counter.
TEST_F(LevelSceneTest, EachSoldierDeathCountsOnceThroughItsBinding) {
    const GameContentLoad content =
        LoadGameContent(std::filesystem::path(__FILE__).parent_path() / "../../content");
    ASSERT_FALSE(content.error) << *content.error;
    std::vector<fo::Ref<fo::kit::Soldier>> soldiers;
    // The lambda holds references to content and soldiers and is run during Play, so both have to
    // be declared before that call and outlive it.
    extraBuild = [&](fo::Engine& e) {
        // The scene binds to its counter itself: shared references are published only once
        // the build is complete.
        auto* counter = e.FindObjectOfType<KillCounter>();
        // Level takes the level number counted from 1, while levels[0] further down is the same
        // level by index.
        for (fo::kit::Soldier* soldier :
             BuildLevelEnemies(e, *content.content.Level(1), *e.Find("Level_1"))) {
            BindSoldierDeath(*soldier, *counter);
            soldiers.emplace_back(soldier);
        }
    };
    Play(1);
    // An assertion, because the lines below index both soldiers.
    ASSERT_EQ(soldiers.size(), 2u);
    EXPECT_TRUE(soldiers[0]->gameObject().activeInHierarchy()) << "the layout brought level 1 in";
    EXPECT_EQ(soldiers[0]->transform().Position(), content.content.levels[0].soldiers[0].position);

    fo::kit::DamageInfo shot;
    // Enough for one shot to kill, so the second shot at the same soldier tests a hit on the dead
    // and not a finishing blow.
    shot.amount = 1000.0f;
    shot.fromPlayer = true;
    soldiers[0]->ApplyDamage(shot);
    soldiers[0]->ApplyDamage(shot);  // dead soldiers take no more damage
    EXPECT_EQ(CounterLabel(), "1 / 2");
    soldiers[1]->ApplyDamage(shot);
    EXPECT_EQ(CounterLabel(), "0 / 2");
    // Three hits but two deaths, so 200 and not 300: the extra hit neither counts nor pays.
    EXPECT_EQ(Balance(), 200.0f);
    EXPECT_EQ(Journal(), (Calls{"LevelComplete", "RequestInterstitial"}));
}

}  // namespace
}  // namespace counting_test
