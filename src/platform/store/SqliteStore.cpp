/*
 * Ties the read cache, the frame's batch of pending writes and the writer thread into one store.
 * Open takes the instance lock, loads the database, replacing a corrupt one, and gives the
 * connection and its statements to the writer's committer. From then on a write goes into both the
 * cache and the batch, and reads touch the cache alone. EndFrame and Flush hand the batch to the
 * writer; EndFrame waits only for batches that are too old, Flush for all of them.
 */
#include "platform/store/SqliteStore.h"

#include "platform/engine/Log.h"
#include "platform/store/CorruptStoreFile.h"
#include "platform/store/StoreDatabase.h"

#include <cassert>
#include <chrono>
#include <climits>
#include <ctime>
#include <utility>

namespace fo {
namespace {

// Closes the damaged file, moves it aside and opens a fresh one in its place.
StoreDatabase ReplaceCorrupt(const std::filesystem::path& file, StoreDatabase damaged) {
    // Taken out first, since the next line overwrites the object that holds it.
    std::string reason = std::move(damaged.error);
    damaged = StoreDatabase{};  // SQLite must let go of the file before it is renamed
    MoveAsideResult moved = MoveCorruptFileAside(file, std::time(nullptr));
    if (!moved.error.empty()) {
        return StoreDatabase{
            StoreOpenStatus::Failed,
            fmt::format("store file {} is corrupt ({}) and {}", file.string(), reason, moved.error),
            {},
            {},
            {},
            {}};
    }
    Log::Errorf(
        "Store file {} is corrupt or not a database ({}); moved it to {} and starting with an "
        "empty store",
        file.string(), reason, moved.aside.string());
    // This second open can fail too, so Open checks the status again; a file reported corrupt once
    // more is an error, not another replacement.
    return OpenStoreDatabase(file);
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& dataDir, Clock clock) {
    // EndFrame and Flush call the clock unconditionally, and calling an empty std::function
    // throws.
    if (!clock) {
        clock = [] {
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    // The lock comes before any access to the database, so a file another instance is using is
    // never judged corrupt and renamed. Each early return below releases it again.
    InstanceLockResult locked = InstanceLock::Acquire(dataDir);
    if (!locked.lock) {
        return {nullptr, std::move(locked.error)};
    }
    std::filesystem::path file = dataDir / kFileName;
    StoreDatabase database = OpenStoreDatabase(file);
    if (database.status == StoreOpenStatus::Corrupt) {
        database = ReplaceCorrupt(file, std::move(database));
    }
    if (database.status != StoreOpenStatus::Ok) {
        return {nullptr, std::move(database.error)};
    }
    Log::Infof("Store opened {} ({} keys)", file.string(), database.cache.Size());
    // The path is copied here because the store takes the original by move just below.
    StoreCommitter committer(file, std::move(database.db), std::move(database.upsert),
                             std::move(database.deleteAll));
    return {std::unique_ptr<SqliteStore>(new SqliteStore(std::move(*locked.lock), std::move(file),
                                                         std::move(database.cache),
                                                         std::move(committer), std::move(clock))),
            {}};
}

SqliteStore::SqliteStore(InstanceLock lock, std::filesystem::path file, StoreCache cache,
                         StoreCommitter committer, Clock clock)
    : lock_(std::move(lock)),
      file_(std::move(file)),
      cache_(std::move(cache)),
      clock_(std::move(clock)),
      writer_(std::move(committer)) {}

SqliteStore::~SqliteStore() {
    Flush();
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, value);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

bool SqliteStore::HasKey(std::string_view key) const {
    return cache_.HasKey(key);
}

std::vector<StoreEntry> SqliteStore::Entries() const {
    return cache_.Entries();
}

// Setting a key to 5 and then 7 in one frame leaves a single pending entry, 7, so the disk gets
// one write for it.
void SqliteStore::Write(std::string_view key, StoreValue value) {
    // The committer casts this length to int when it binds the key.
    assert(key.size() <= INT_MAX && "store keys are short names; check the caller");
    cache_.Set(key, value);
    auto it = pending_.values.find(key);
    if (it == pending_.values.end()) {
        pending_.values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

void SqliteStore::Clear() {
    assert(!InTransaction() && "Clear is for tools, never inside a transaction");
    cache_.Clear();
    // Pending values would be wiped by the clear anyway, so they are dropped; values set
    // afterwards join this batch and are written after the delete.
    pending_ = StoreChanges{};
    pending_.clearFirst = true;
}

// A transaction still open (a frame run from inside one, which the game never does) keeps its
// writes for a later hand-over rather than split them.
void SqliteStore::HandOver(double now) {
    if (!InTransaction() && !pending_.Empty()) {
        // The exchange leaves an empty batch, ready for the next frame's writes.
        writer_.Hand(std::exchange(pending_, StoreChanges{}), frames_, now);
    }
}

void SqliteStore::EndFrame() {
    // Counted before the hand-over, so the batch carries the number of the frame that just ended.
    ++frames_;
    const double now = clock_();
    HandOver(now);
    // The guard keeps the unsigned subtraction from wrapping during the first 8 frames. At frame
    // 20 the wait concerns batches up to frame 12, and of those only the ones at least 0.15
    // seconds old.
    if (frames_ > kFramesBehindAtMost) {
        writer_.WaitSettled(frames_ - kFramesBehindAtMost, now - kSecondsBehindAtMost);
    }
}

void SqliteStore::Flush() {
    // Handing over first lets the drain cover writes of a frame that has not ended.
    HandOver(clock_());
    writer_.Drain();
}

}  // namespace fo
