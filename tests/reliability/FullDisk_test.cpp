// A data dir whose disk fills up or turns read-only while the game runs: the run keeps every
// value, the log says what is not saved, and once the disk takes writes again the missed
// values are saved along with the next one.

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TestDir.h"
#include "reliability/FaultyDisk.h"

#include <gtest/gtest.h>

namespace fo {
namespace {

using testing::DiskFault;
using testing::FaultyDisk;
using testing::TestDir;

// Each test runs once per fault kind; GetParam() is the fault it switches on after the store has
// opened on a working disk.
class FullDiskTest : public ::testing::TestWithParam<DiskFault> {
protected:
    std::unique_ptr<SqliteStore> Open() {
        auto opened = SqliteStore::Open(dir.Path());
        EXPECT_NE(opened.store, nullptr) << opened.error;
        return std::move(opened.store);
    }

    // The disk is declared first so that its layer is the default before a store opens, and so
    // that it is destroyed last.
    FaultyDisk disk;
    TestDir dir;
    LogCapture log;
};

TEST_P(FullDiskTest, RunKeepsValuesAndLaterWritesCarryThemToDisk) {
    {
        auto store = Open();
        store->SetInt("Coins", 100);
        store->Flush();
        disk.Set(GetParam());
        store->SetInt("Coins", 250);
        store->SetFloat("TotalScore", 12.5f);
        store->Flush();
        EXPECT_GT(disk.FailedWrites(), 0);
        EXPECT_EQ(store->GetInt("Coins"), 250);
        EXPECT_EQ(store->GetFloat("TotalScore"), 12.5f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save \"Coins\""));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "holds for this run only"));
        disk.Set(DiskFault::None);
        store->SetInt("LevelNumber", 3);
        store->Flush();
        EXPECT_TRUE(log.Contains("failed to save earlier"));
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Coins"), 250);
    EXPECT_EQ(reopened->GetFloat("TotalScore"), 12.5f);
    EXPECT_EQ(reopened->GetInt("LevelNumber"), 3);
}

TEST_P(FullDiskTest, DiskThatNeverRecoversLosesOnlyTheUnsavedRun) {
    {
        auto store = Open();
        store->SetInt("Coins", 100);
        store->Flush();
        disk.Set(GetParam());
        for (int i = 0; i < 50; ++i) {
            store->SetInt("Coins", 100 + i);
            store->EndFrame();
        }
        EXPECT_EQ(store->GetInt("Coins"), 149);
    }  // the game ends with the disk still refusing
    disk.Set(DiskFault::None);
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Coins"), 100);
    EXPECT_TRUE(log.Contains("Store opened"));
}

TEST_P(FullDiskTest, ClearOnAFailingDiskForgetsTheMissedWrites) {
    auto store = Open();
    disk.Set(GetParam());
    store->SetInt("Coins", 7);
    store->Flush();
    store->Clear();
    store->Flush();
    disk.Set(DiskFault::None);
    store->SetInt("LevelNumber", 2);
    EXPECT_FALSE(store->HasKey("Coins"));
    store.reset();
    EXPECT_FALSE(Open()->HasKey("Coins"));
}

// A phone going to the background must have everything on disk: a flush tries the refused
// values again although nothing new was written, once the disk takes writes.
TEST_P(FullDiskTest, FlushRetriesRefusedValuesWithNothingNewWritten) {
    {
        auto store = Open();
        disk.Set(GetParam());
        store->Transaction([&] {
            store->SetFloat("TotalScore", 900.0f);
            store->SetInt("Weapon_2", 1);
        });
        store->EndFrame();
        store->Flush();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save \"TotalScore\", \"Weapon_2\""));
        disk.Set(DiskFault::None);
        store->Flush();
        EXPECT_TRUE(log.Contains("2 value(s)"));
        EXPECT_TRUE(log.Contains("failed to save earlier"));
        disk.Set(GetParam());  // nothing may be left for the close to save
    }
    disk.Set(DiskFault::None);
    auto reopened = Open();
    EXPECT_EQ(reopened->GetFloat("TotalScore"), 900.0f);
    EXPECT_EQ(reopened->GetInt("Weapon_2"), 1);
}

// A new save on a disk that is already full: the game starts, says progress can't be saved,
// keeps the run's values and sets the file up and saves them once space returns.
TEST(FullDiskAtLaunchTest, TheGameStartsAndSavesOnceSpaceReturns) {
    FaultyDisk disk;
    TestDir dir;
    LogCapture log;
    disk.Set(DiskFault::Full);
    {
        auto opened = SqliteStore::Open(dir.Path());
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "progress can't be saved"));
        opened.store->SetInt("Coins", 300);
        EXPECT_EQ(opened.store->GetInt("Coins"), 300);
        opened.store->EndFrame();
        opened.store->Flush();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save \"Coins\""));
        disk.Set(DiskFault::None);
        opened.store->SetInt("LevelNumber", 4);
    }
    auto reopened = SqliteStore::Open(dir.Path());
    ASSERT_NE(reopened.store, nullptr) << reopened.error;
    EXPECT_EQ(reopened.store->GetInt("Coins"), 300);
    EXPECT_EQ(reopened.store->GetInt("LevelNumber"), 4);
}

INSTANTIATE_TEST_SUITE_P(Faults, FullDiskTest,
                         ::testing::Values(DiskFault::Full, DiskFault::ReadOnly),
                         [](const auto& info) {
                             return info.param == DiskFault::Full ? "Full" : "ReadOnly";
                         });

}  // namespace
}  // namespace fo
