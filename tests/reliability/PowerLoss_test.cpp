// A power cut keeps only what was synced to the disk. A write the store reports done must
// already be synced, or a phone that dies right after a level lost the level: every write
// costs at least one sync, and a session that writes nothing syncs nothing it owes.

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TestDir.h"
#include "reliability/FaultyDisk.h"

#include <gtest/gtest.h>

namespace fo {
namespace {

TEST(PowerLossTest, EveryWriteIsSyncedBeforeItReturns) {
    testing::FaultyDisk disk;
    testing::TestDir dir;
    LogCapture log;
    auto opened = SqliteStore::Open(dir.Path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    for (int i = 0; i < 20; ++i) {
        const int before = disk.Syncs();
        opened.store->SetInt("Coins", i);
        EXPECT_GT(disk.Syncs(), before) << "write " << i << " returned before reaching the disk";
        const int beforeFloat = disk.Syncs();
        opened.store->SetFloat("TotalScore", static_cast<float>(i) + 0.5f);
        EXPECT_GT(disk.Syncs(), beforeFloat) << "float write " << i;
    }
    const int beforeClear = disk.Syncs();
    opened.store->Clear();
    EXPECT_GT(disk.Syncs(), beforeClear) << "a clear returned before reaching the disk";
}

// One player action writes several keys; they cost one sync together, and none of them is on
// the disk before the action ends.
TEST(PowerLossTest, ATransactionIsOneSyncAtItsEnd) {
    testing::FaultyDisk disk;
    testing::TestDir dir;
    LogCapture log;
    auto opened = SqliteStore::Open(dir.Path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    opened.store->SetInt("Warm", 1);
    const int before = disk.Syncs();
    {
        StoreTransaction transaction(*opened.store);
        for (int i = 0; i < 12; ++i) {
            opened.store->SetInt("Weapon_" + std::to_string(i), 1);
            opened.store->SetFloat("TotalScore", static_cast<float>(i));
        }
        EXPECT_EQ(disk.Syncs(), before) << "a write inside a transaction reached the disk early";
    }
    EXPECT_EQ(disk.Syncs(), before + 1);
}

// A commit the disk refuses is rolled back whole: a restart finds the action not done, and a
// later commit carries every key of it along.
TEST(PowerLossTest, ARefusedCommitLeavesNoPartOfTheAction) {
    testing::FaultyDisk disk;
    testing::TestDir dir;
    LogCapture log;
    {
        auto opened = SqliteStore::Open(dir.Path());
        ASSERT_NE(opened.store, nullptr) << opened.error;
        opened.store->SetFloat("TotalScore", 5000.0f);
        disk.Set(testing::DiskFault::Full);
        opened.store->Transaction([&] {
            opened.store->SetFloat("TotalScore", 1000.0f);
            opened.store->SetInt("Weapon_3", 1);
        });
        EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save \"TotalScore\", \"Weapon_3\""));
        disk.Set(testing::DiskFault::None);
    }
    {
        auto opened = SqliteStore::Open(dir.Path());
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_EQ(opened.store->GetFloat("TotalScore"), 5000.0f);
        EXPECT_FALSE(opened.store->HasKey("Weapon_3"));
        disk.Set(testing::DiskFault::Full);
        opened.store->Transaction([&] {
            opened.store->SetFloat("TotalScore", 1000.0f);
            opened.store->SetInt("Weapon_3", 1);
        });
        disk.Set(testing::DiskFault::None);
        opened.store->SetInt("LevelNumber", 2);
        EXPECT_TRUE(log.Contains("failed to save earlier"));
    }
    auto opened = SqliteStore::Open(dir.Path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_EQ(opened.store->GetFloat("TotalScore"), 1000.0f);
    EXPECT_EQ(opened.store->GetInt("Weapon_3"), 1);
    EXPECT_EQ(opened.store->GetInt("LevelNumber"), 2);
}

}  // namespace
}  // namespace fo
