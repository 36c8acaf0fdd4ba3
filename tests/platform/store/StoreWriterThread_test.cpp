// The store's writer thread as the game sees it: reads see every write at once, the disk gets
// each frame's writes whole and in order within SqliteStore::kFramesBehindAtMost frames, a
// flush puts everything there, and a killed process keeps a state after some frame, never
// part of one. The tsan preset runs these too: the hand-over between the main thread and
// the writer is where a race would be.

#include "platform/store/SqliteStore.h"

#include "platform/engine/Log.h"
#include "platform/store/StoreChanges.h"
#include "platform/store/TestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <random>

namespace fo {
namespace {

using testing::TestDir;

// What a restart would find for `key`, read through a connection of its own.
std::optional<double> OnDisk(const TestDir& dir, const std::string& key) {
    sqlite3* raw = nullptr;
    const std::string file = (dir / SqliteStore::kFileName).string();
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return std::nullopt;
    }
    SqliteDb db(raw);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
    SqliteStatement owned(statement);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_double(statement, 0);
}

class StoreWriterThreadTest : public ::testing::Test {
protected:
    // On the test's clock, which moves a second each frame (EndFrame here): the bound in
    // frames is then the one that tells.
    std::unique_ptr<SqliteStore> OpenStore() {
        auto opened = SqliteStore::Open(dir_.Path(), [this] { return now_; });
        EXPECT_NE(opened.store, nullptr) << opened.error;
        return std::move(opened.store);
    }
    void EndFrame(KeyValueStore& store) {
        now_ += 1.0;
        store.EndFrame();
    }

    TestDir dir_;
    LogCapture log_;
    double now_ = 0.0;
};

TEST_F(StoreWriterThreadTest, ReadsSeeWritesAtOnceAndTheDiskGetsThemOnlyAfterTheFrame) {
    auto store = OpenStore();
    store->SetInt("LevelNumber", 4);
    store->Transaction([&] {
        store->SetFloat("TotalScore", 300.0f);
        store->SetInt("Weapon_2", 1);
    });
    EXPECT_EQ(store->GetInt("LevelNumber"), 4);
    EXPECT_EQ(store->GetFloat("TotalScore"), 300.0f);
    EXPECT_EQ(OnDisk(dir_, "LevelNumber"), std::nullopt) << "written before the frame ended";
    for (std::uint64_t i = 0; i <= SqliteStore::kFramesBehindAtMost; ++i) {
        EndFrame(*store);
    }
    EXPECT_EQ(OnDisk(dir_, "LevelNumber"), 4.0);
    EXPECT_EQ(OnDisk(dir_, "TotalScore"), 300.0);
    EXPECT_EQ(OnDisk(dir_, "Weapon_2"), 1.0);
}

TEST_F(StoreWriterThreadTest, FlushPutsEverythingOnDiskWithoutAFrameEnding) {
    auto store = OpenStore();
    store->SetInt("Coins", 1);
    store->EndFrame();
    store->Clear();
    store->SetInt("HealthBoxes", 3);
    store->Flush();
    EXPECT_EQ(OnDisk(dir_, "Coins"), std::nullopt) << "the clear came after it";
    EXPECT_EQ(OnDisk(dir_, "HealthBoxes"), 3.0);
}

// Every frame writes its number into two keys in one transaction and a third on its own;
// killed at a chosen frame, the restart holds one frame's three values, no older than the
// bound allows.
TEST_F(StoreWriterThreadTest, AKilledProcessKeepsAWholeRecentFrame) {
    constexpr int kFrames = 400;
    std::mt19937 rng(7);
    for (int run = 0; run < 4; ++run) {
        const int killAt = std::uniform_int_distribution<int>(20, kFrames)(rng);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = OpenStore();
            if (!store) {
                _exit(3);
            }
            for (int frame = 1; frame <= kFrames; ++frame) {
                store->Transaction([&] {
                    store->SetInt("Frame", frame);
                    store->SetFloat("FrameAsFloat", static_cast<float>(frame));
                });
                store->SetInt("FrameAlone", frame);
                EndFrame(*store);
                if (frame == killAt) {
                    raise(SIGKILL);
                }
            }
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);
        auto store = OpenStore();
        const int frame = store->GetInt("Frame");
        EXPECT_GE(frame, killAt - static_cast<int>(SqliteStore::kFramesBehindAtMost))
            << "killed after frame " << killAt;
        EXPECT_LE(frame, killAt);
        EXPECT_EQ(store->GetFloat("FrameAsFloat"), static_cast<float>(frame)) << "split action";
        EXPECT_EQ(store->GetInt("FrameAlone"), frame) << "split frame";
    }
}

// Many frames of writes, flushes and a clear, at the pace the thread allows: what the disk
// holds at the end is what the game read.
TEST_F(StoreWriterThreadTest, ManyFramesEndWithTheDiskAsTheGameSawIt) {
    {
        auto store = OpenStore();
        for (int frame = 0; frame < 3000; ++frame) {
            store->SetInt("Key_" + std::to_string(frame % 37), frame);
            if (frame % 5 == 0) {
                store->Transaction([&] {
                    store->SetFloat("TotalScore", static_cast<float>(frame));
                    store->SetInt("Weapon_" + std::to_string(frame % 7), frame);
                });
            }
            if (frame == 1500) {
                store->Clear();
            }
            EndFrame(*store);
            if (frame % 500 == 250) {
                store->Flush();
            }
        }
        const auto seen = store->Entries();
        store.reset();
        auto reopened = OpenStore();
        ASSERT_EQ(reopened->Entries().size(), seen.size());
        for (const StoreEntry& entry : seen) {
            EXPECT_EQ(reopened->HasKey(entry.key), true) << entry.key;
            if (entry.Type() == StoreValueType::Int) {
                EXPECT_EQ(reopened->GetInt(entry.key), std::get<std::int32_t>(entry.value));
            } else {
                EXPECT_EQ(reopened->GetFloat(entry.key), std::get<float>(entry.value));
            }
        }
    }
    EXPECT_FALSE(log_.Contains(LogLevel::Error, "could not"));
}

struct MergeCase {
    const char* name;
    StoreChanges earlier;
    StoreChanges later;
    StoreChanges merged;
};

TEST(StoreChangesTest, ALaterBatchWinsAndALaterClearDropsWhatCameBefore) {
    const std::vector<MergeCase> cases = {
        {"later value wins",
         {false, {{"A", 1}, {"B", 2}}},
         {false, {{"B", 3}}},
         {false, {{"A", 1}, {"B", 3}}}},
        {"later clear drops", {false, {{"A", 1}}}, {true, {{"B", 2}}}, {true, {{"B", 2}}}},
        {"earlier clear stays",
         {true, {{"A", 1}}},
         {false, {{"B", 2.5f}}},
         {true, {{"A", 1}, {"B", 2.5f}}}},
        {"type follows the later",
         {false, {{"A", 1}}},
         {false, {{"A", 1.5f}}},
         {false, {{"A", 1.5f}}}},
        {"nothing after", {false, {{"A", 1}}}, {}, {false, {{"A", 1}}}},
    };
    for (const MergeCase& c : cases) {
        StoreChanges merged = c.earlier;
        merged.Append(c.later);
        EXPECT_EQ(merged.clearFirst, c.merged.clearFirst) << c.name;
        EXPECT_EQ(merged.values, c.merged.values) << c.name;
    }
}

}  // namespace
}  // namespace fo
