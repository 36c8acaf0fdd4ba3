// The content files: the shipped ones load and hold together (one soldier per enemy, tasks
// within what the missions know); each kind of fault in a file is refused with the file and
// the field named, and nothing is half-read.

#include "missions/GameContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>

namespace {

using nlohmann::json;

// Built from the path this file was compiled under: out of tests/missions, up two folders and into
// content. Moving this file to another depth breaks every test that reads content.
std::filesystem::path ShippedContent() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content";
}

// Throws if the file is missing or not JSON, which shows as a test failure; the loader under test
// reports an error text instead.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Loads the shipped files through the game's own loader and then checks what ties their parts
// together. Level numbers count from 1 while the lists count from 0, so level 17 stands at index
// 16.
TEST(ShippedContent, LoadsAndHoldsTogether) {
    const GameContentLoad load = LoadGameContent(ShippedContent());
    // The message is only read when the check fails, so the optional is not dereferenced while
    // empty.
    ASSERT_FALSE(load.error) << *load.error;
    const GameContent& c = load.content;
    ASSERT_EQ(c.levels.size(), 17u);
    ASSERT_EQ(c.levelCash.size(), 17u);
    ASSERT_EQ(c.referenceTimes.levelTimes.size(), 17u);

    for (int level = 1; level <= 17; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelContent* l = c.Level(level);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->levelNo, level);
        EXPECT_GE(l->TotalEnemies, 1);
        EXPECT_GE(l->TaskTotal, 0);
        EXPECT_LE(l->TaskTotal, kMostTasks);
        EXPECT_EQ(l->EnemiesPlaced(), l->TotalEnemies) << "every enemy that can die is placed";
        // With an aircraft, TotalEnemies also counts the aircraft and the soldiers of its next
        // wave. Level 17 has 7 soldiers, 1 aircraft and 1 next-wave soldier, which makes 9, so
        // comparing the soldiers alone would fail there.
        if (!l->aircraft) {
            EXPECT_EQ(static_cast<int>(l->soldiers.size()), l->TotalEnemies);
        }
        EXPECT_GE(l->details.objectiveTasks.size(), 3u);
        for (const std::string& line : l->objectiveLines) {
            EXPECT_FALSE(line.empty());
        }
        // Tasks start with level 9; the eight levels before it have TaskTotal 0 and so no task
        // objects.
        if (level <= 8) {
            EXPECT_TRUE(l->Tasks.empty());
        }
        EXPECT_GT(c.referenceTimes.levelTimes[static_cast<std::size_t>(level - 1)], 0);
    }
    // Numbers just outside 1 to 17 give a null pointer, not an exception, so callers have to
    // check.
    EXPECT_EQ(c.Level(0), nullptr);
    EXPECT_EQ(c.Level(18), nullptr);
    // The first level is a short fight without tasks; the last the largest, with two tasks.
    EXPECT_EQ(c.Level(1)->TotalEnemies, 2);
    EXPECT_EQ(c.Level(1)->TaskTotal, 0);
    EXPECT_EQ(c.Level(17)->TotalEnemies, 9);
    EXPECT_EQ(c.Level(17)->TaskTotal, 2);
}

// Checks the ends of the progression, where a slip by one would show: the rewards run by index, so
// entry 15 follows level 16 and entry 16 follows level 17.
TEST(ShippedContent, ProgressionCoversEveryLevelAndEndsOnTheLastDifficulty) {
    const GameContentLoad load = LoadGameContent(ShippedContent());
    ASSERT_FALSE(load.error) << *load.error;
    const ProgressionContent& p = load.content.progression;
    ASSERT_EQ(p.rewardAfterLevel.size(), 17u);
    EXPECT_EQ(p.rewardAfterLevel[15], LevelReward::Congratulations);
    EXPECT_EQ(p.rewardAfterLevel[16], LevelReward::None) << "the last level leads straight on";
    ASSERT_FALSE(p.difficulties.empty());
    EXPECT_EQ(p.difficulties.back().nextDifficulty, -1);
    EXPECT_EQ(p.difficulties.back().promotionLimit, 0);
    EXPECT_EQ(p.killBounty, 100.0f);
    EXPECT_GT(p.levelEnd.countUp, 0.0);
    EXPECT_EQ(p.timings.taskCountdown, 60.0f);
    EXPECT_GT(p.timings.briefingCharacter, 0.0);
}

TEST(ShippedContent, ObjectivesAreVariedAndAchievable) {
    const GameContentLoad load = LoadGameContent(ShippedContent());
    ASSERT_FALSE(load.error) << *load.error;
    std::set<ObjectiveKind> kinds;
    for (const LevelContent& level : load.content.levels) {
        for (const Objective& o : level.details.objectiveTasks) {
            kinds.insert(o.task);
            if (o.task == ObjectiveKind::Enemykill) {
                // A target above the number of enemies could not be reached: with 2 enemies, 3
                // kills are out of reach.
                EXPECT_LE(o.killTarget, level.TotalEnemies) << "level " << level.levelNo;
            }
            if (o.task == ObjectiveKind::BarrelKill) {
                EXPECT_FALSE(level.barrels.empty()) << "level " << level.levelNo;
            }
        }
    }
    // Names the kinds one by one, so that a kind whose last use is taken out of the levels is
    // reported by name.
    for (ObjectiveKind kind :
         {ObjectiveKind::Enemykill, ObjectiveKind::HeadShot, ObjectiveKind::PlayerHealth,
          ObjectiveKind::UsedBullet, ObjectiveKind::GernadeKill, ObjectiveKind::BarrelKill}) {
        EXPECT_TRUE(kinds.count(kind)) << ToString(kind) << " is used by some level";
    }
}

TEST(ShippedContent, RewardsHoldAPictureAndPricePerWeaponNumber) {
    const GameContentLoad load = LoadGameContent(ShippedContent());
    ASSERT_FALSE(load.error) << *load.error;
    const RewardCatalog& rewardCatalog = load.content.rewardCatalog;
    EXPECT_GE(rewardCatalog.playerImages.size(), 12u);
    EXPECT_GE(rewardCatalog.playerPrice.size(), 12u);
    // Indexes 6 and 7 are valid because a load with fewer than 12 pictures is refused. Two equal
    // entries here would show the same picture for two weapon numbers.
    EXPECT_NE(rewardCatalog.playerImages[6], rewardCatalog.playerImages[7]);
}

TEST(ShippedContent, FeedsTheBriefingAndTheObjectiveLists) {
    const GameContentLoad load = LoadGameContent(ShippedContent());
    ASSERT_FALSE(load.error) << *load.error;
    const GameContent& c = load.content;
    const auto second = c.ObjectiveLines(2);
    ASSERT_EQ(second.size(), 17u);
    EXPECT_EQ(second[4], c.levels[4].objectiveLines[1]);
    // Each level has exactly three lines, so a fourth gives an empty list, not seventeen empty
    // texts.
    EXPECT_TRUE(c.ObjectiveLines(4).empty());
    const auto info = c.ObjectivesPerLevel();
    ASSERT_EQ(info.size(), 17u);
    EXPECT_EQ(info[16].objectiveTasks.front().task,
              c.levels[16].details.objectiveTasks.front().task);
    EXPECT_EQ(info[16].objectiveTasks.size(), c.levels[16].details.objectiveTasks.size());
}

// ---- faults --------------------------------------------------------------------------------

struct FaultCase {
    // Also the end of the test's name and part of its folder's name, so it must be unique and made
    // of letters, digits or underscores only.
    const char* name;
    const char* file;                   // the file the fault is in
    // Called when raw is null and remove is false, so such a case must set it; calling an empty
    // function throws.
    std::function<void(json&)> change;  // applied to that file's shipped document
    const char* raw = nullptr;          // instead: the file's whole text
    // Wins over the other two: the test looks at remove first, then raw, and only then calls
    // change.
    bool remove = false;                // instead: no such file
    // Compared with the start of what follows the file's path and a colon, so a case may leave out
    // the tail of a long message. Left empty, it would check the file name alone.
    const char* expected = "";          // "<field path>: <what>" part of the error
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// FaultCase. Without it a failure would print the case as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each case its own copy of the three shipped files, so that the one file it then spoils is
// the only thing wrong and the shipped content stays untouched.
class ContentFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        // The case name keeps cases that run in parallel processes out of each other's files; the
        // seed does not tell one case from another.
        dir = std::filesystem::temp_directory_path() /
              ("fieldops-content-" + std::string(GetParam().name) + "-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir);
        // All three are needed, as a file that is not there is a fault in itself and could be
        // reported in place of the one under test.
        for (const char* file : {kLevelsFile, kRewardsFile, kProgressionFile}) {
            // A folder left by a run that broke off may hold a spoiled file; overwriting brings
            // the shipped text back instead of failing.
            std::filesystem::copy_file(ShippedContent() / file, dir / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(ContentFaultTest, IsRefusedNamingFileAndField) {
    const FaultCase& c = GetParam();
    const std::filesystem::path file = dir / c.file;
    if (c.remove) {
        std::filesystem::remove(file);
    } else {
        // The stream lives only in this branch, so it is flushed and closed before LoadGameContent
        // opens the file.
        std::ofstream out(file, std::ios::trunc);
        if (c.raw) {
            out << c.raw;
        } else {
            // Read from the shipped folder, not from the copy: opening the copy with trunc has
            // just emptied it.
            json document = ReadJson(ShippedContent() / c.file);
            c.change(document);
            out << document.dump(2);
        }
    }
    const GameContentLoad load = LoadGameContent(dir);
    ASSERT_TRUE(load.error) << "accepted";
    // The full path, a colon and the field have to stand in this order without a gap, so a right
    // message under the wrong file fails.
    EXPECT_NE(load.error->find(file.string() + ": " + c.expected), std::string::npos)
        << *load.error;
    // A fault in one file must also clear what belongs to the others: for a bad progression file
    // the levels must be empty even though their own file is valid.
    EXPECT_TRUE(load.content.levels.empty()) << "nothing of a faulty load is kept";
    EXPECT_TRUE(load.content.rewardCatalog.playerImages.empty());
}

// The index counts from 0, so Level(d, 0) is level 1. This form of [] adds what it does not find:
// a wrong index would lengthen the list with nulls instead of failing, and the case would then
// meet some other fault.
json& Level(json& d, int index) {
    return d["levels"][static_cast<std::size_t>(index)];
}

// The values of a case are name, file, change, raw, remove and expected; a file that is missing or
// given as raw text has an empty change. Many cases lean on the shipped numbers, such as the 2
// enemies of level 1, so an edit to the content can call for an edit here.
// EnemiesWrappedPast32Bits uses 2^32 + 2, which cut to 32 bits would be 2, the right count for
// level 1, so the range must be checked on the full number.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentFaultTest,
    ::testing::Values(
        FaultCase{"MissingLevels", kLevelsFile, {}, nullptr, true, "cannot open"},
        FaultCase{"MissingRewards", kRewardsFile, {}, nullptr, true, "cannot open"},
        FaultCase{"MalformedLevels", kLevelsFile, {}, "{\"levels\": [", false, "not valid JSON"},
        FaultCase{"MalformedRewards", kRewardsFile, {}, "{ playerPrice: 1 }", false,
                  "not valid JSON"},
        FaultCase{"NotAnObject", kLevelsFile, {}, "[1, 2]", false, "(document): expected an object"},
        FaultCase{"MissingLevelCash", kLevelsFile, [](json& d) { d.erase("levelCash"); }, nullptr,
                  false, "levelCash: missing field"},
        FaultCase{"MissingSpawn", kLevelsFile, [](json& d) { Level(d, 2).erase("spawn"); },
                  nullptr, false, "levels[2].spawn: missing field"},
        FaultCase{"MissingSpawnRotation", kLevelsFile,
                  [](json& d) { Level(d, 0)["spawn"].erase("rotation"); }, nullptr, false,
                  "levels[0].spawn.rotation: missing field"},
        FaultCase{"MissingSoldierWeapon", kLevelsFile,
                  [](json& d) { Level(d, 5)["soldiers"][1].erase("weapon"); }, nullptr, false,
                  "levels[5].soldiers[1].weapon: missing field"},
        FaultCase{"WrongTypeEnemies", kLevelsFile,
                  [](json& d) { Level(d, 0)["TotalEnemies"] = "two"; }, nullptr, false,
                  "levels[0].TotalEnemies: expected a whole number"},
        FaultCase{"WrongTypeLine", kLevelsFile,
                  [](json& d) { Level(d, 3)["LevelObjectiveTxts"][2] = 7; }, nullptr, false,
                  "levels[3].LevelObjectiveTxts[2]: expected a text"},
        FaultCase{"WrongTypePosition", kLevelsFile,
                  [](json& d) { Level(d, 1)["soldiers"][0]["position"] = json::array({1, 2}); },
                  nullptr, false, "levels[1].soldiers[0].position: expected [x, y, z]"},
        FaultCase{"WrongTypeCash", kLevelsFile, [](json& d) { d["levelCash"][4] = 1.5; }, nullptr,
                  false, "levelCash[4]: expected a whole number"},
        FaultCase{"WrongTypePrice", kRewardsFile, [](json& d) { d["playerPrice"][3] = "cheap"; },
                  nullptr, false, "playerPrice[3]: expected a whole number"},
        FaultCase{"UnknownField", kLevelsFile, [](json& d) { Level(d, 0)["TotalEnemy"] = 2; },
                  nullptr, false, "levels[0].TotalEnemy: unknown field"},
        FaultCase{"EnemiesDifferFromTable", kLevelsFile,
                  [](json& d) { Level(d, 7)["TotalEnemies"] = 0; }, nullptr, false,
                  "levels[7].TotalEnemies: 0 out of range [1, 30]"},
        FaultCase{"TasksDifferFromTable", kLevelsFile,
                  [](json& d) { Level(d, 12)["TaskTotal"] = 3; }, nullptr, false,
                  "levels[12].TaskTotal: 3 out of range [0, 2]"},
        FaultCase{"SoldierMissing", kLevelsFile,
                  [](json& d) { Level(d, 0)["soldiers"].erase(0); }, nullptr, false,
                  "levels[0].soldiers: expected exactly TotalEnemies (2) soldiers, found 1"},
        FaultCase{"AircraftBeyondTheTable", kLevelsFile,
                  [](json& d) { Level(d, 16)["aircraft"]["count"] = 2; }, nullptr, false,
                  "levels[16]: level 17: soldiers (7) + aircraft (2) + next-wave soldiers (1) "
                  "must equal TotalEnemies (9)"},
        FaultCase{"NextWaveMissing", kLevelsFile,
                  [](json& d) { Level(d, 16)["aircraft"]["nextWave"] = json::array(); }, nullptr,
                  false,
                  "levels[16]: level 17: soldiers (7) + aircraft (1) + next-wave soldiers (0) "
                  "must equal TotalEnemies (9)"},
        FaultCase{"TaskObjectMissing", kLevelsFile, [](json& d) { Level(d, 8)["Tasks"].clear(); },
                  nullptr, false,
                  "levels[8].Tasks: expected one task object per task (TaskTotal 1), found 0"},
        FaultCase{"UnknownMissionWeapon", kLevelsFile,
                  [](json& d) { Level(d, 8)["Tasks"][0]["weapon"] = "Slingshot"; }, nullptr,
                  false,
                  "levels[8].Tasks[0].weapon: \"Slingshot\" is not a weapon the player can carry"},
        FaultCase{"SecondTaskShownFromTheStart", kLevelsFile,
                  [](json& d) { Level(d, 12)["Tasks"][1].erase("appearsOnTask"); }, nullptr, false,
                  "levels[12].Tasks[1]: the last task of a two-task level appears on its task"},
        FaultCase{"TaskWithoutMessage", kLevelsFile,
                  [](json& d) { Level(d, 8)["Tasks"][0].erase("message"); }, nullptr, false,
                  "levels[8].Tasks[0].message: missing field"},
        FaultCase{"UnknownCountdownStep", kLevelsFile,
                  [](json& d) { Level(d, 8)["Tasks"][0]["countdown"] = "pause"; }, nullptr, false,
                  "levels[8].Tasks[0].countdown: \"pause\" is not start, hide or keep"},
        FaultCase{"HelicopterFromFarAway", kLevelsFile,
                  [](json& d) {
                      // Only the last number is out of bounds, so the path must end in [2]: -400
                      // lies below -150, while -37 and 40 are accepted.
                      Level(d, 15)["Tasks"][1]["approachFrom"] = json::array({-37, 40, -400});
                  },
                  nullptr, false,
                  "levels[15].Tasks[1].approachFrom[2]: -400 out of range [-150, 150]"},
        FaultCase{"HelicopterFromBelow", kLevelsFile,
                  [](json& d) {
                      // All three numbers pass the range check, so this meets the rule on height;
                      // the path therefore names the whole point and no index.
                      Level(d, 15)["Tasks"][1]["approachFrom"] = json::array({-37, -2, -90});
                  },
                  nullptr, false,
                  "levels[15].Tasks[1].approachFrom: the flight starts at height -2, not above"},
        FaultCase{"SixteenLevels", kLevelsFile, [](json& d) { d["levels"].erase(16); }, nullptr,
                  false, "levels: 16 entries out of range [17, 17]"},
        FaultCase{"LevelsOutOfOrder", kLevelsFile, [](json& d) { Level(d, 1)["levelNo"] = 3; },
                  nullptr, false, "levels[1].levelNo: expected 2"},
        FaultCase{"UnknownWeapon", kLevelsFile,
                  [](json& d) { Level(d, 1)["soldiers"][0]["weapon"] = "Laser"; }, nullptr, false,
                  "levels[1].soldiers[0].weapon: \"Laser\" is not a soldier weapon"},
        FaultCase{"OffTheMap", kLevelsFile,
                  [](json& d) {
                      // The first point is valid and the second is 1 past the edge at 60, so the
                      // path gives point 1 and its coordinate 0.
                      Level(d, 0)["soldiers"][1]["patrol"] = json::array({{0, 0, 0}, {61, 0, 0}});
                  },
                  nullptr, false, "levels[0].soldiers[1].patrol[1][0]: 61 out of range [-60, 60]"},
        FaultCase{"UnknownObjective", kLevelsFile,
                  [](json& d) { Level(d, 0)["objectiveTasks"][0]["task"] = "Dance"; }, nullptr,
                  false, "levels[0].objectiveTasks[0].task: \"Dance\" is not an objective kind"},
        FaultCase{"ObjectiveWithoutTarget", kLevelsFile,
                  [](json& d) { Level(d, 0)["objectiveTasks"][0].erase("targetEnemykilled"); },
                  nullptr, false, "levels[0].objectiveTasks[0].targetEnemykilled: missing field"},
        FaultCase{"ObjectiveWithForeignTarget", kLevelsFile,
                  [](json& d) { Level(d, 0)["objectiveTasks"][0]["TargetBarrelKill"] = 1; },
                  nullptr, false,
                  "levels[0].objectiveTasks[0].TargetBarrelKill: not a field of a Enemykill"},
        FaultCase{"MoreKillsThanEnemies", kLevelsFile,
                  [](json& d) { Level(d, 0)["objectiveTasks"][0]["targetEnemykilled"] = 3; },
                  nullptr, false,
                  "levels[0].objectiveTasks[0].targetEnemykilled: expected 1 to TotalEnemies (2)"},
        FaultCase{"BarrelObjectiveWithoutBarrels", kLevelsFile,
                  [](json& d) {
                      // Replaces the whole third objective, so no field of the old kind is left to
                      // be refused first. The target of 1 is fine in itself; the fault is that
                      // level 1 has no barrels.
                      Level(d, 0)["objectiveTasks"][2] = {{"task", "BarrelKill"},
                                                          {"TargetBarrelKill", 1}};
                  },
                  nullptr, false,
                  "levels[0].objectiveTasks[2].TargetBarrelKill: a barrel objective needs barrels"},
        FaultCase{"TwoObjectives", kLevelsFile,
                  [](json& d) { Level(d, 4)["objectiveTasks"].erase(2); }, nullptr, false,
                  "levels[4].objectiveTasks: 2 entries out of range [3, 8]"},
        FaultCase{"TwoLines", kLevelsFile,
                  [](json& d) { Level(d, 4)["LevelObjectiveTxts"].erase(2); }, nullptr, false,
                  "levels[4].LevelObjectiveTxts: expected a list of exactly three"},
        FaultCase{"TaskObjectInALevelWithoutTasks", kLevelsFile,
                  [](json& d) {
                      // Level 3 has TaskTotal 0, so a task with its fields filled in is still
                      // refused for being there at all. The outer json::array keeps this a list
                      // holding one task.
                      Level(d, 2)["Tasks"] = json::array(
                          {{{"type", "Hostage"},
                            {"position", json::array({0, 0, 0})},
                            {"message", "Find him"},
                            {"countdown", "start"}}});
                  },
                  nullptr, false, "levels[2].Tasks: a level without tasks carries no task"},
        FaultCase{"ShortCashList", kLevelsFile, [](json& d) { d["levelCash"].erase(16); },
                  nullptr, false, "levelCash: 16 entries out of range [17, 17]"},
        FaultCase{"ZeroReferenceTime", kLevelsFile, [](json& d) { d["levelTimes"][0] = 0; },
                  nullptr, false, "levelTimes[0]: 0 out of range [1, 3600]"},
        FaultCase{"AircraftFiringFromBeyondSight", kLevelsFile,
                  [](json& d) { d["aircraftFire"][0]["range"] = 150; }, nullptr, false,
                  "aircraftFire[0].range: 150 out of range [5, 100]"},
        FaultCase{"AircraftFireForTwoDifficulties", kLevelsFile,
                  [](json& d) { d["aircraftFire"].erase(2); }, nullptr, false,
                  "aircraftFire: 2 entries out of range [3, 3]"},
        FaultCase{"RocketsForAGun", kLevelsFile,
                  [](json& d) { Level(d, 13)["Tasks"][0]["rockets"] = 2; }, nullptr, false,
                  "levels[13].Tasks[0].rockets: only the rocket launcher (RPG) comes with rockets"},
        FaultCase{"TooManyRockets", kLevelsFile,
                  [](json& d) { Level(d, 12)["Tasks"][0]["rockets"] = 99; }, nullptr, false,
                  "levels[12].Tasks[0].rockets: 99 out of range [0, 10]"},
        FaultCase{"TooFewPictures", kRewardsFile,
                  [](json& d) { d["playerImages"] = json::array({"a", "b", "c"}); }, nullptr,
                  false, "playerImages: expected at least 12 pictures"},
        FaultCase{"MissingPrices", kRewardsFile, [](json& d) { d.erase("playerPrice"); }, nullptr,
                  false, "playerPrice: missing field"},
        FaultCase{"MissingProgression", kProgressionFile, {}, nullptr, true, "cannot open"},
        FaultCase{"ShortRewardTable", kProgressionFile,
                  [](json& d) { d["rewardAfterLevel"].erase(16); }, nullptr, false,
                  "rewardAfterLevel: expected one reward per level (17), found 16"},
        FaultCase{"UnknownReward", kProgressionFile,
                  [](json& d) { d["rewardAfterLevel"][2] = "Gold"; }, nullptr, false,
                  "rewardAfterLevel[2]: \"Gold\" is not a level reward"},
        FaultCase{"DifficultyBeyondTheList", kProgressionFile,
                  [](json& d) { d["difficulties"][0]["nextDifficulty"] = 3; }, nullptr, false,
                  "difficulties[0].nextDifficulty: 3 out of range [-1, 2]"},
        FaultCase{"NoGrenadesInTheReward", kProgressionFile,
                  [](json& d) { d["grenadeReward"] = 0; }, nullptr, false,
                  "grenadeReward: 0 out of range [1, 100]"},
        FaultCase{"NegativeBounty", kProgressionFile, [](json& d) { d["killBounty"] = -5; },
                  nullptr, false, "killBounty: -5 out of range [0, 100000]"},
        FaultCase{"NegativeWait", kProgressionFile,
                  [](json& d) { d["levelEnd"]["beforeClaim"] = -1; }, nullptr, false,
                  "levelEnd.beforeClaim: -1 out of range [0, 30]"},
        FaultCase{"MissingWait", kProgressionFile,
                  [](json& d) { d["levelEnd"].erase("countUp"); }, nullptr, false,
                  "levelEnd.countUp: missing field"},
        FaultCase{"NegativeTaskCountdown", kProgressionFile,
                  [](json& d) { d["timings"]["taskCountdown"] = -60; }, nullptr, false,
                  "timings.taskCountdown: -60 out of range [10, 600]"},
        FaultCase{"NoTaskCountdown", kProgressionFile,
                  [](json& d) { d["timings"]["taskCountdown"] = 0; }, nullptr, false,
                  "timings.taskCountdown: 0 out of range [10, 600]"},
        FaultCase{"EndlessBriefing", kProgressionFile,
                  [](json& d) { d["timings"]["briefingCharacter"] = 1e9; }, nullptr, false,
                  "timings.briefingCharacter: 1000000000.0 out of range [0, 0.1]"},
        FaultCase{"InfiniteBounty", kProgressionFile, [](json& d) { d["killBounty"] = 1e39; },
                  nullptr, false, "killBounty: 1e+39 out of range [0, 100000]"},
        FaultCase{"EnemiesWrappedPast32Bits", kLevelsFile,
                  [](json& d) { Level(d, 0)["TotalEnemies"] = 4294967298ull; }, nullptr, false,
                  "levels[0].TotalEnemies: 4294967298 out of range [1, 30]"},
        FaultCase{"ACrowdOfSoldiers", kLevelsFile,
                  [](json& d) {
                      json& soldiers = Level(d, 0)["soldiers"];
                      // Copied by value: growing the list moves its elements, and a reference to
                      // the first one would go stale.
                      const json first = soldiers[0];
                      // Level 1 has 2 soldiers, so 1200 more make 1202. The cap of 30 answers
                      // before the rule that soldiers must match TotalEnemies, which would give
                      // another message.
                      for (int i = 0; i < 1200; ++i) {
                          soldiers.push_back(first);
                      }
                  },
                  nullptr, false, "levels[0].soldiers: 1202 entries out of range [0, 30]"},
        FaultCase{"LongObjectiveLine", kLevelsFile,
                  [](json& d) {
                      // 1 << 20 is 1048576 characters against a limit of 200; the error is
                      // expected to give the length, not the text.
                      Level(d, 0)["LevelObjectiveTxts"][0] = std::string(1 << 20, 'k');
                  },
                  nullptr, false,
                  "levels[0].LevelObjectiveTxts[0]: 1048576 characters out of range [0, 200]"},
        FaultCase{"UnknownTiming", kProgressionFile,
                  [](json& d) { d["timings"]["typingSpeed"] = 1; }, nullptr, false,
                  "timings.typingSpeed: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
