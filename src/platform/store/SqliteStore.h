#pragma once
// The game's persistent store: "prefs.db" (SQLite) in the data dir. Reads come from a cache
// loaded at open, and every write is in it at once. The disk is written on the store's own
// thread, so a frame never waits for a sync: each frame's writes are handed over as one batch
// when the frame ends (EndFrame), and batches are committed in order, each whole in one
// BEGIN..COMMIT (one sync of the journal). A transaction always ends inside its frame, so it
// is never split. When a frame ends, every batch that is both kFramesBehindAtMost frames and
// kSecondsBehindAtMost seconds old is on disk (the frame waits for it otherwise), so a killed
// process or a power cut loses at most the writes of the last few frames, never part of one.
// Flush (app pause, quit, shutdown) puts everything on disk before it returns. The store holds
// the data dir's instance lock for its whole life.

#include "platform/store/InstanceLock.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteHandles.h"
#include "platform/store/StoreCache.h"
#include "platform/store/StoreChanges.h"
#include "platform/store/StoreWriterThread.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fo {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.db";
    // How far the disk may run behind the game: a batch is waited for once it is both this
    // many frames and this many seconds old, so a crash loses at most the larger of the two.
    // A phone's flash takes 10 to 50 ms a sync and batches that queue meanwhile go in the
    // next commit, so at 60 frames a second the disk keeps up within about 6 frames; 8 frames
    // (0.13 s) leave room before a frame ever waits. The time keeps frames that run faster
    // than a screen shows them (headless runs, benchmarks) from waiting on every sync.
    static constexpr std::uint64_t kFramesBehindAtMost = 8;
    static constexpr double kSecondsBehindAtMost = 0.15;
    // Seconds on a clock that never goes back; the default is std::chrono::steady_clock.
    using Clock = std::function<double()>;

    struct OpenResult {
        std::unique_ptr<SqliteStore> store;
        std::string error;  // set when store is null
    };

    // The data dir must exist (PrepareDataDir). A damaged file is moved aside and the store
    // starts empty; open fails only when the dir is locked by another instance or unusable.
    // Tests hand in a clock of their own to make the seconds bound deterministic.
    static OpenResult Open(const std::filesystem::path& dataDir, Clock clock = {});

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    // Flushes.
    ~SqliteStore() override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) const override;
    std::vector<StoreEntry> Entries() const override;
    void Clear() override;
    void EndFrame() override;
    void Flush() override;

    const std::filesystem::path& FilePath() const { return file_; }

private:
    SqliteStore(InstanceLock lock, std::filesystem::path file, StoreCache cache,
                StoreCommitter committer, Clock clock);

    // The frame's batch carries every commit of the frame whole; nothing to do per commit.
    void Commit() override {}
    void Write(std::string_view key, StoreValue value);
    void HandOver(double now);

    // Declaration order is teardown order in reverse: the writer stops (and has put
    // everything on disk) before the lock goes.
    InstanceLock lock_;
    std::filesystem::path file_;
    StoreCache cache_;
    // Written since the last hand-over: the frame's batch so far.
    StoreChanges pending_;
    std::uint64_t frames_ = 0;  // frames ended (EndFrame calls)
    Clock clock_;
    StoreWriterThread writer_;
};

}  // namespace fo
