// The campaign's rules after a completed level, on a bare store: rewards, the weapon reward's
// unlock, the step to the next run and the promotions between difficulties.

#include "flow/LevelProgression.h"

#include "core/RewardCatalog.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Four levels and two difficulties: small enough to see every rule at work.
ProgressionContent SmallTable() {
    ProgressionContent table;
    table.rewardAfterLevel = {LevelReward::Grenades, LevelReward::RatingQuestion,
                              LevelReward::NextWeapon, LevelReward::None};
    table.rewardOnceRated = LevelReward::HealthBoxes;
    table.difficulties = {{"EasyLevelUnlock", 4, 1}, {"HardLevelUnlock", 0, -1}};
    table.lastWeapon = 3;
    return table;
}

// Weapon n costs 1000 x n.
RewardCatalog Prices() {
    RewardCatalog catalog;
    for (int n = 0; n <= 3; ++n) {
        catalog.playerPrice.push_back(1000 * n);
    }
    return catalog;
}

class LevelProgressionTest : public ::testing::Test {
protected:
    fo::LogCapture log;
    fo::MemoryStore store;
    ProgressionContent table = SmallTable();
    RewardCatalog catalog = Prices();
    LevelProgression progression{store, table};

    void Own(int weapons) {
        for (int n = 1; n <= weapons; ++n) {
            store.SetInt("Weapon_" + std::to_string(n), 1);
        }
    }
};

TEST_F(LevelProgressionTest, RewardsFollowTheTableAndTheRatingQuestionIsAskedUntilRated) {
    EXPECT_EQ(progression.RewardAfter(1), LevelReward::Grenades);
    EXPECT_EQ(progression.RewardAfter(2), LevelReward::RatingQuestion);
    EXPECT_EQ(progression.RewardAfter(3), LevelReward::NextWeapon);
    EXPECT_EQ(progression.RewardAfter(4), LevelReward::None);
    store.SetInt("rate", 1);
    EXPECT_EQ(progression.RewardAfter(2), LevelReward::HealthBoxes);
    EXPECT_EQ(progression.RewardAfter(1), LevelReward::Grenades) << "only the question changes";
}

TEST_F(LevelProgressionTest, LevelsOutsideTheTableGiveNothing) {
    for (int level : {0, -3, 5, 99}) {
        EXPECT_EQ(progression.RewardAfter(level), LevelReward::None) << level;
    }
}

TEST_F(LevelProgressionTest, TheWeaponRewardUnlocksTheFirstLockedWeaponWhateverTheBalance) {
    struct Case {
        int owned;
        float balance;
        int weapon;
        bool offered;
    };
    const Case cases[] = {
        {0, 0.0f, 1, false},       // weapon 1 costs 1000
        {1, 1999.0f, 2, false},    // below weapon 2's price: unlocked, not offered
        {1, 2000.0f, 2, true},     // exactly the price: offered
        {2, 2999.99f, 3, false},   // the balance counts in whole coins
        {3, 100000.0f, 0, false},  // every weapon owned: nothing to unlock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("owned " + std::to_string(c.owned));
        store.Clear();
        Own(c.owned);
        const auto reward = progression.UnlockNextWeapon(c.balance, &catalog);
        EXPECT_EQ(reward.weapon, c.weapon);
        EXPECT_EQ(reward.offered, c.offered);
        if (c.weapon != 0) {
            EXPECT_EQ(store.GetInt("Weapon_" + std::to_string(c.weapon)), 1);
        }
        EXPECT_EQ(store.GetInt("SlectedWeaponIndex"), c.offered ? c.weapon : 0);
    }
}

TEST_F(LevelProgressionTest, AWeaponWithoutAPriceIsUnlockedButNotOfferedAndLogged) {
    catalog.playerPrice.resize(2);  // no price for weapon 2
    Own(1);
    const auto reward = progression.UnlockNextWeapon(1e6f, &catalog);
    EXPECT_EQ(reward.weapon, 2);
    EXPECT_FALSE(reward.offered);
    EXPECT_EQ(store.GetInt("Weapon_2"), 1);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no price for weapon 2"));

    store.Clear();
    const auto uncatalogued = progression.UnlockNextWeapon(1e6f, nullptr);
    EXPECT_EQ(uncatalogued.weapon, 1);
    EXPECT_FALSE(uncatalogued.offered);
}

TEST_F(LevelProgressionTest, AdvancingMovesToTheNextLevelAndUnlocksOnlyAtTheFrontier) {
    struct Case {
        const char* name;
        int played;
        int unlocked;
        int levelAfter;
        int unlockedAfter;
        int difficultyAfter;
    };
    const Case cases[] = {
        {"frontier", 2, 2, 3, 3, 0},
        {"replay below the frontier", 1, 3, 2, 3, 0},
        {"the promotion limit moves on to the next difficulty", 3, 3, 1, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Clear();
        store.SetInt("LevelNumber", c.played);
        store.SetInt("EasyLevelUnlock", c.unlocked);
        progression.AdvanceAfter(c.played);
        EXPECT_EQ(store.GetInt("LevelNumber"), c.levelAfter);
        EXPECT_EQ(store.GetInt("EasyLevelUnlock"), c.unlockedAfter);
        EXPECT_EQ(store.GetInt("Difficulty"), c.difficultyAfter);
    }
}

TEST_F(LevelProgressionTest, TheLastDifficultyNeverPromotesAndAnUnknownOneOnlyAdvances) {
    store.SetInt("Difficulty", 1);
    store.SetInt("LevelNumber", 4);
    store.SetInt("HardLevelUnlock", 40);
    progression.AdvanceAfter(40);
    EXPECT_EQ(store.GetInt("HardLevelUnlock"), 41);
    EXPECT_EQ(store.GetInt("Difficulty"), 1);
    EXPECT_EQ(store.GetInt("LevelNumber"), 5);
    EXPECT_TRUE(progression.OnLastDifficulty());

    for (int difficulty : {2, -1}) {
        store.Clear();
        store.SetInt("Difficulty", difficulty);
        store.SetInt("LevelNumber", 2);
        progression.AdvanceAfter(2);
        EXPECT_EQ(store.GetInt("LevelNumber"), 3) << difficulty;
        EXPECT_EQ(store.GetInt("Difficulty"), difficulty);
        EXPECT_FALSE(progression.OnLastDifficulty());
        EXPECT_EQ(store.Entries().size(), 2u) << "no unlock key is written";
    }
}

TEST_F(LevelProgressionTest, AnEmptyTableOnlyAdvancesTheLevel) {
    const ProgressionContent empty;
    const LevelProgression bare(store, empty);
    store.SetInt("LevelNumber", 5);
    EXPECT_EQ(bare.RewardAfter(5), LevelReward::None);
    EXPECT_EQ(bare.UnlockNextWeapon(1e6f, &catalog).weapon, 0);
    bare.AdvanceAfter(5);
    EXPECT_EQ(store.GetInt("LevelNumber"), 6);
}

}  // namespace
