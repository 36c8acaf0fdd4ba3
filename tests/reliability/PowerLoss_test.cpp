// A power cut keeps only what was synced to the disk. A frame's writes are synced by the
// writer thread within SqliteStore::kFramesBehindAtMost frames, or a phone that dies right
// after a level lost the level; none is synced before its frame ends, and a frame's writes,
// a whole transaction among them, cost one sync together.

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TestDir.h"
#include "reliability/FaultyDisk.h"

#include <gtest/gtest.h>

namespace fo {
namespace {

// Frames a second apart, so the bound in frames is the one that tells.
struct SlowFrames {
    double now = 0.0;
    SqliteStore::Clock Clock() {
        return [this] { return now; };
    }
    void End(KeyValueStore& store, std::uint64_t frames) {
        for (std::uint64_t i = 0; i < frames; ++i) {
            now += 1.0;
            store.EndFrame();
        }
    }
};

TEST(PowerLossTest, EveryFrameIsSyncedWithinTheFramesBehindBound) {
    testing::FaultyDisk disk;
    testing::TestDir dir;
    LogCapture log;
    SlowFrames frames;
    auto opened = SqliteStore::Open(dir.Path(), frames.Clock());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    for (int i = 0; i < 20; ++i) {
        const int before = disk.Syncs();
        opened.store->SetInt("Coins", i);
        opened.store->SetFloat("TotalScore", static_cast<float>(i) + 0.5f);
        EXPECT_EQ(disk.Syncs(), before)
            << "write " << i << " reached the disk before its frame ended";
        frames.End(*opened.store, SqliteStore::kFramesBehindAtMost + 1);
        EXPECT_EQ(disk.Syncs(), before + 1)
            << "frame " << i << " was not synced, once, within the bound";
    }
    const int beforeClear = disk.Syncs();
    opened.store->Clear();
    opened.store->Flush();
    EXPECT_GT(disk.Syncs(), beforeClear) << "a clear was not on disk after a flush";
}

// One player action writes several keys; they cost one sync together with the rest of their
// frame, and none of them is on the disk before the action ends.
TEST(PowerLossTest, ATransactionIsOneSyncWithItsFrame) {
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
            opened.store->EndFrame();  // a frame ended from inside: the action is kept whole
            opened.store->Flush();
        }
        EXPECT_EQ(disk.Syncs(), before) << "a write inside a transaction reached the disk early";
    }
    opened.store->SetInt("LevelNumber", 2);
    opened.store->EndFrame();
    opened.store->Flush();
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
        opened.store->Flush();
        disk.Set(testing::DiskFault::Full);
        opened.store->Transaction([&] {
            opened.store->SetFloat("TotalScore", 1000.0f);
            opened.store->SetInt("Weapon_3", 1);
        });
        opened.store->Flush();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save \"TotalScore\", \"Weapon_3\""));
        opened.store.reset();  // the disk stays full until the game has gone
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
        opened.store->EndFrame();
        opened.store->Flush();
        disk.Set(testing::DiskFault::None);
        opened.store->SetInt("LevelNumber", 2);
        opened.store->EndFrame();
        opened.store->Flush();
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
