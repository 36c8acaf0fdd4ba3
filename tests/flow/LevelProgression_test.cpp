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
constexpr int kSmallLastLevel = 4;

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
    LevelProgression progression{store, table, kSmallLastLevel};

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
    store.SetInt("LevelNumber", 3);
    store.SetInt("HardLevelUnlock", 3);
    EXPECT_EQ(progression.AdvanceAfter(3), LevelProgression::NextRun::Level);
    EXPECT_EQ(store.GetInt("HardLevelUnlock"), 4);
    EXPECT_EQ(store.GetInt("Difficulty"), 1);
    EXPECT_EQ(store.GetInt("LevelNumber"), 4);
    // Its last level leads nowhere but the menu.
    EXPECT_EQ(progression.AdvanceAfter(4), LevelProgression::NextRun::Menu);
    EXPECT_EQ(store.GetInt("LevelNumber"), 4);
    EXPECT_EQ(store.GetInt("HardLevelUnlock"), 4);

    for (int difficulty : {2, -1}) {
        store.Clear();
        store.SetInt("Difficulty", difficulty);
        store.SetInt("LevelNumber", 2);
        EXPECT_EQ(progression.AdvanceAfter(2), LevelProgression::NextRun::Level);
        EXPECT_EQ(store.GetInt("LevelNumber"), 3) << difficulty;
        EXPECT_EQ(store.GetInt("Difficulty"), difficulty);
        EXPECT_EQ(store.Entries().size(), 2u) << "no unlock key is written";
        EXPECT_EQ(progression.AdvanceAfter(kSmallLastLevel), LevelProgression::NextRun::Menu)
            << "no next difficulty to go on to";
        EXPECT_EQ(store.GetInt("LevelNumber"), 3);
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

// ---- the shipped campaign's last levels ---------------------------------------------------

// The shipped rows: easy promotes at 17 unlocked, medium at 16, hard never; 17 levels.
ProgressionContent CampaignTable() {
    ProgressionContent table;
    table.difficulties = {
        {"EasyLevelUnlock", 17, 1}, {"MediamLevelUnlock", 16, 2}, {"HardLevelUnlock", 0, -1}};
    return table;
}

constexpr const char* kUnlockKeys[] = {"EasyLevelUnlock", "MediamLevelUnlock", "HardLevelUnlock"};

struct LastLevelsCase {
    int difficulty;
    int unlocked;  // the played difficulty's unlock count before the step
    int played;
    int nextOpen;  // the other difficulties' unlock counts (0: never opened)
    // after the step
    LevelProgression::NextRun next;
    int difficultyAfter;
    int levelAfter;
    int unlockedAfter;  // the played difficulty's
};

std::string Describe(const LastLevelsCase& c) {
    return "difficulty " + std::to_string(c.difficulty) + ", unlocked " +
           std::to_string(c.unlocked) + ", level " + std::to_string(c.played) +
           ", others unlocked " + std::to_string(c.nextOpen);
}

// Difficulty x unlock count x level 16/17, including stores whose unlock count is already
// past the last level (a replay after a promotion once raised it to 18). The road after a
// difficulty's last level is the next difficulty's level 1, or the menu when it is not open;
// no step stores a level outside 1 to 17.
TEST(LevelProgressionLastLevels, EveryRoadStaysInsideTheCampaign) {
    using Next = LevelProgression::NextRun;
    constexpr Next L = Next::Level;
    constexpr Next M = Next::Menu;
    const LastLevelsCase cases[] = {
        // easy
        {0, 15, 16, 1, L, 0, 17, 16},  // past the frontier (a hand-edited store)
        {0, 16, 16, 1, L, 1, 1, 17},   // the frontier reaches 17: promoted
        {0, 16, 16, 0, L, 1, 1, 17},   // promotion opens medium even if it was never opened
        {0, 17, 16, 1, L, 0, 17, 17},  // a replay of 16 goes on to 17
        {0, 18, 16, 1, L, 0, 17, 18},
        {0, 16, 17, 1, L, 1, 1, 17},
        {0, 17, 17, 1, L, 1, 1, 18},  // the frontier: promoted
        {0, 17, 17, 0, L, 1, 1, 18},
        {0, 18, 17, 1, L, 1, 1, 18},   // a replay after the promotion: this stored level 18
        {0, 18, 17, 0, M, 0, 17, 18},  // and with medium never opened, the menu
        // medium
        {1, 15, 16, 1, L, 2, 1, 16},  // 16 reached: promoted to hard
        {1, 16, 16, 1, L, 2, 1, 17},
        {1, 17, 16, 1, L, 1, 17, 17},
        {1, 18, 16, 1, L, 1, 17, 18},
        {1, 16, 17, 1, L, 2, 1, 17},
        {1, 17, 17, 1, L, 2, 1, 18},
        {1, 17, 17, 0, L, 2, 1, 18},
        {1, 18, 17, 1, L, 2, 1, 18},  // a replay after the promotion: this stored level 18
        {1, 18, 17, 0, M, 1, 17, 18},
        // hard: no next difficulty, and nothing to unlock past its last level
        {2, 15, 16, 1, L, 2, 17, 16},
        {2, 16, 16, 1, L, 2, 17, 17},
        {2, 17, 16, 1, L, 2, 17, 17},
        {2, 18, 16, 1, L, 2, 17, 18},
        {2, 16, 17, 1, M, 2, 17, 16},
        {2, 17, 17, 1, M, 2, 17, 17},
        {2, 18, 17, 1, M, 2, 17, 18},
    };
    fo::LogCapture log;
    const ProgressionContent table = CampaignTable();
    for (const LastLevelsCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        fo::MemoryStore store;
        for (int d = 0; d < 3; ++d) {
            store.SetInt(kUnlockKeys[d], d == c.difficulty ? c.unlocked : c.nextOpen);
        }
        store.SetInt("Difficulty", c.difficulty);
        store.SetInt("LevelNumber", c.played);
        const LevelProgression progression(store, table);

        EXPECT_EQ(progression.AdvanceAfter(c.played), c.next);
        EXPECT_EQ(store.GetInt("Difficulty"), c.difficultyAfter);
        EXPECT_EQ(store.GetInt("LevelNumber"), c.levelAfter);
        EXPECT_GE(store.GetInt("LevelNumber"), 1);
        EXPECT_LE(store.GetInt("LevelNumber"), 17);
        EXPECT_EQ(store.GetInt(kUnlockKeys[c.difficulty]), c.unlockedAfter);
        if (c.difficultyAfter != c.difficulty) {
            EXPECT_GE(store.GetInt(kUnlockKeys[c.difficultyAfter]), 1) << "level 1 is open";
        }
    }
}

TEST(LevelProgressionLastLevels, APlayedLevelOutsideTheCampaignStoresNothingAndLeadsHome) {
    fo::LogCapture log;
    const ProgressionContent table = CampaignTable();
    for (int played : {0, -1, 18, 99}) {
        SCOPED_TRACE(played);
        fo::MemoryStore store;
        store.SetInt("Difficulty", 0);
        store.SetInt("EasyLevelUnlock", 5);
        store.SetInt("LevelNumber", played);
        const LevelProgression progression(store, table);
        EXPECT_EQ(progression.AdvanceAfter(played), LevelProgression::NextRun::Menu);
        EXPECT_EQ(store.GetInt("LevelNumber"), played);
        EXPECT_EQ(store.GetInt("EasyLevelUnlock"), 5);
        EXPECT_EQ(store.GetInt("Difficulty"), 0);
        EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "outside 1 to 17"));
    }
}

// Keeping the unlock alone (leaving the level end by replay or menu): the unlock count as the
// full step would make it, the promotion only when allowed, and nothing twice.
TEST(LevelProgressionKeepUnlock, TheUnlockIsKeptAndThePromotionOnlyWhenAllowed) {
    using Promotion = LevelProgression::Promotion;
    struct Case {
        const char* name;
        int difficulty;
        int unlocked;
        int played;
        Promotion promotion;
        bool promoted;
        int unlockedAfter;
        int difficultyAfter;
        int levelAfter;
    };
    const Case cases[] = {
        {"frontier", 0, 1, 1, Promotion::Allowed, false, 2, 0, 1},
        {"replay below the frontier", 0, 8, 3, Promotion::Allowed, false, 8, 0, 3},
        {"easy promotion", 0, 16, 16, Promotion::Allowed, true, 17, 1, 1},
        {"easy promotion deferred", 0, 16, 16, Promotion::Deferred, false, 17, 0, 16},
        {"medium promotion", 1, 15, 15, Promotion::Allowed, true, 16, 2, 1},
        {"every level open", 2, 17, 17, Promotion::Allowed, false, 17, 2, 17},
    };
    const ProgressionContent table = CampaignTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fo::MemoryStore store;
        store.SetInt("Difficulty", c.difficulty);
        store.SetInt("LevelNumber", c.played);
        store.SetInt(kUnlockKeys[c.difficulty], c.unlocked);
        const LevelProgression progression(store, table);
        EXPECT_EQ(progression.KeepUnlock(c.played, c.promotion), c.promoted);
        EXPECT_EQ(store.GetInt(kUnlockKeys[c.difficulty]), c.unlockedAfter);
        EXPECT_EQ(store.GetInt("Difficulty"), c.difficultyAfter);
        EXPECT_EQ(store.GetInt("LevelNumber"), c.levelAfter);
    }
}

}  // namespace
