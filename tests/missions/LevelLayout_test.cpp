// The layout: level L's spawn point, content root and totals; levels outside the table
// leave content and totals as the scene was built and the player at level 1's spawn. Also the small
// level helpers (next soldier, kill zone).

#include "KillCounterFixture.h"
#include "missions/KillZone.h"
#include "missions/NextSoldierSwitch.h"
#include "platform/physics/SphereCollider.h"

#include <array>
#include <glm/gtc/epsilon.hpp>

namespace counting_test {
namespace {

// Lists the levels whose content root is switched on, in rising order. Comparing the list with {8}
// therefore checks two things at once: level 8 is in, and no other level was left on. Each root
// from Level_1 to the last must exist in the scene, as the result of Find is used directly.
std::vector<int> ActiveContent(const fo::Engine& engine) {
    std::vector<int> active;
    for (int level = 1; level <= kLevels; ++level) {
        if (engine.Find("Level_" + std::to_string(level))->activeSelf()) {
            active.push_back(level);
        }
    }
    return active;
}

TEST_F(LevelSceneTest, LevelEightPlacesThePlayerAtTheEighthSpawnWithEightEnemies) {
    Play(8);
    const fo::Transform& player = Find("Player")->transform();
    EXPECT_EQ(player.Position(), SpawnOf(8));
    // Level 1's spawn faces 10 degrees and level 8's 80, so taking the rotation from the wrong
    // spawn point would show.
    EXPECT_NEAR(player.EulerAngles().y, 80.0f, 1e-3f) << "the spawn point's orientation";
    EXPECT_EQ(ActiveContent(engine), (std::vector<int>{8}));
    EXPECT_EQ(Counter().totalEnemies, 8);
    EXPECT_EQ(Counter().taskTotal, 0);
    EXPECT_EQ(Counter().enemiesLeft, 8);
    EXPECT_EQ(Counter().tasksLeft, 0);
    EXPECT_EQ(CounterLabel(), "8 / 8");
    EXPECT_EQ(Find("LevelLabel")->GetComponent<fo::Text>()->text(), "8");
    auto* layout = engine.FindObjectOfType<LevelLayout>();
    EXPECT_EQ(layout->level, 8);
}

// Runs the same checks for several level numbers that have no row in the table.
class LayoutOutsideTest : public LevelSceneTest, public ::testing::WithParamInterface<int> {};

// Where the scene makes the rig may be inside a building: the player stands at level 1's
// spawn, a place the content checks keep clear.
TEST_P(LayoutOutsideTest, LeavesContentAndTotalsUntouchedAndPlacesThePlayerAtLevel1sSpawn) {
    const int level = GetParam();
    Play(level);
    EXPECT_EQ(Find("Player")->transform().Position(), SpawnOf(1));
    EXPECT_NEAR(Find("Player")->transform().EulerAngles().y, 10.0f, 1e-3f) << "level 1's facing";
    EXPECT_TRUE(ActiveContent(engine).empty());
    // The totals the scene was built with stay, and the counts left start from them, so the
    // counter has usable numbers even without a table row.
    EXPECT_EQ(Counter().totalEnemies, kEditorEnemies);
    EXPECT_EQ(Counter().taskTotal, kEditorTasks);
    EXPECT_EQ(Counter().enemiesLeft, kEditorEnemies);
    EXPECT_EQ(Counter().tasksLeft, kEditorTasks);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "outside 1 to 17"));
    // The label shows the number that was asked for, not the level 1 whose spawn is borrowed.
    EXPECT_EQ(Find("LevelLabel")->GetComponent<fo::Text>()->text(), std::to_string(level));
}

// 0 and 18 lie just past either end of 1 to 17, and -1 covers a negative number, which must not be
// used as an index.
INSTANTIATE_TEST_SUITE_P(Layout, LayoutOutsideTest, ::testing::Values(0, 18, -1));

class LayoutTableTest : public LevelSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LayoutTableTest, SetsTheLevelsTotalsAndBringsInItsContent) {
    const int level = GetParam();
    Play(level);
    // The expected totals come from the content table itself, so a change to a level's numbers
    // needs no change here.
    const LevelContent& totals = *content.Level(level);
    EXPECT_EQ(Counter().totalEnemies, totals.TotalEnemies);
    EXPECT_EQ(Counter().taskTotal, totals.TaskTotal);
    EXPECT_EQ(Counter().enemiesLeft, totals.TotalEnemies);
    EXPECT_EQ(Counter().tasksLeft, totals.TaskTotal);
    EXPECT_EQ(ActiveContent(engine), (std::vector<int>{level}));
    EXPECT_EQ(Find("Player")->transform().Position(), SpawnOf(level));
}

// Range leaves out its end value, hence the + 1 to include the last level.
INSTANTIATE_TEST_SUITE_P(Layout, LayoutTableTest, ::testing::Range(1, kLevels + 1));

TEST_F(LevelSceneTest, AShortSpawnListIsLoggedAndTheRestStillApplies) {
    // Five spawn points serve levels 1 to 5. Level 8 would need the entry at index 7, past the end
    // of the list.
    extraBuild = [](fo::Engine& e) { e.FindObjectOfType<LevelLayout>()->spawnPoints.resize(5); };
    Play(8);
    // The player stays where the scene put it. The fallback to level 1's spawn belongs to numbers
    // outside the table, not to a valid level whose spawn is missing.
    EXPECT_EQ(Find("Player")->transform().Position(), kSceneStart);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no spawn point for level 8"));
    EXPECT_EQ(ActiveContent(engine), (std::vector<int>{8}));
    EXPECT_EQ(Counter().totalEnemies, 8);
}

// ---- level helpers -------------------------------------------------------------------------

TEST_F(LevelSceneTest, TheNextSoldierIsSwitchedOnWhenSet) {
    Play(1);
    fo::GameObject* next = engine.CreateObject("NextSoldier");
    next->SetActive(false);
    auto* activator = engine.CreateObject("Activator")->AddComponent<NextSoldierSwitch>();
    // Called before the field is set, to show that an empty reference is accepted quietly.
    activator->ActivateNextSoldier();  // none set: nothing
    activator->nextSoldier = next;
    activator->ActivateNextSoldier();
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(LevelSceneTest, TheKillZoneRemovesWhateverEntersIt) {
    Play(1);
    auto* zone = engine.CreateObject("KillZone")->AddComponent<KillZone>();
    fo::GameObject* faller = engine.CreateObject("Crate");
    // The player's tag is the one a zone would most likely treat differently, so it makes the
    // stronger case.
    faller->SetTag("Player");
    // The handle turns false once its object is destroyed. The plain pointer could not be tested
    // after that.
    fo::Ref<fo::GameObject> handle(faller);
    // The trigger is called directly with the crate's own collider, so the test needs no physics
    // step or overlap.
    zone->OnTriggerEnter(*faller->AddComponent<fo::SphereCollider>());
    // The handle is read after a frame has run, which gives the destruction time to take effect.
    engine.AdvanceFrames(1);
    EXPECT_FALSE(handle) << "destroyed whatever its tag";
}

}  // namespace
}  // namespace counting_test
