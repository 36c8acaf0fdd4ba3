#include "platform/store/SqliteStore.h"

#include "platform/engine/Log.h"
#include "platform/store/CorruptStoreFile.h"
#include "platform/store/StoreDatabase.h"

#include <cassert>
#include <climits>
#include <ctime>
#include <optional>

namespace fo {
namespace {

// Closes the damaged file, moves it aside and opens a fresh one in its place.
StoreDatabase ReplaceCorrupt(const std::filesystem::path& file, StoreDatabase damaged) {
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
    return OpenStoreDatabase(file);
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& dataDir) {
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
    return {
        std::unique_ptr<SqliteStore>(new SqliteStore(
            std::move(*locked.lock), std::move(file), std::move(database.db),
            std::move(database.upsert), std::move(database.deleteAll), std::move(database.cache))),
        {}};
}

SqliteStore::SqliteStore(InstanceLock lock, std::filesystem::path file, SqliteDb db,
                         SqliteStatement upsert, SqliteStatement deleteAll, StoreCache cache)
    : lock_(std::move(lock)),
      file_(std::move(file)),
      db_(std::move(db)),
      upsert_(std::move(upsert)),
      deleteAll_(std::move(deleteAll)),
      cache_(std::move(cache)) {}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
    WriteThrough(key, value);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    WriteThrough(key, value);
}

bool SqliteStore::HasKey(std::string_view key) const {
    return cache_.HasKey(key);
}

std::vector<StoreEntry> SqliteStore::Entries() const {
    return cache_.Entries();
}

void SqliteStore::WriteThrough(std::string_view key, StoreValue value) {
    assert(key.size() <= INT_MAX && "store keys are short names; check the caller");
    cache_.Set(key, value);
    unsaved_.emplace(key);
    if (!InTransaction()) {
        Commit();
    }
}

// The cache keeps the values even when the commit fails: the run goes on consistently and the
// error names what will be missing after a restart, unless the disk takes writes again (space
// freed, the card remounted) and a later commit carries the missed ones along. A failed commit
// is rolled back whole, so the file never holds part of an action.
void SqliteStore::Commit() {
    if (unsaved_.empty()) {
        return;
    }
    if (!PersistUnsaved()) {
        const std::string reason = sqlite3_errmsg(db_.get());
        if (sqlite3_get_autocommit(db_.get()) == 0) {
            Exec("ROLLBACK");
        }
        std::string keys;
        for (const std::string& key : unsaved_) {
            keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
        }
        Log::Errorf("Store could not save {} to {}: {}; the value holds for this run only", keys,
                    file_.string(), reason);
        failedEarlier_ = unsaved_.size();
        return;
    }
    if (failedEarlier_ > 0) {
        Log::Infof("Store saved {} value(s) to {} that failed to save earlier; 0 still unsaved",
                   failedEarlier_, file_.string());
    }
    failedEarlier_ = 0;
    unsaved_.clear();
}

bool SqliteStore::PersistUnsaved() {
    // A save first opened on a full disk is set up by the first commit that finds space.
    if (!WritesReady() || !Exec("BEGIN IMMEDIATE")) {
        return false;
    }
    for (const std::string& key : unsaved_) {
        std::optional<StoreValue> value = cache_.Get(key);
        if (value && !Persist(key, *value)) {
            return false;
        }
    }
    return Exec("COMMIT");
}

bool SqliteStore::Exec(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteStore::WritesReady() {
    StoreWriteStatements statements{db_.get(), file_, upsert_, deleteAll_};
    return SetUpStoreWrites(statements);
}

bool SqliteStore::Persist(std::string_view key, const StoreValue& value) {
    if (!WritesReady()) {
        return false;
    }
    sqlite3_stmt* upsert = upsert_.get();
    // An empty view may have a null data pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(upsert, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert, 2, kStoredInt);
        sqlite3_bind_int64(upsert, 3, *integer);
    } else {
        sqlite3_bind_int(upsert, 2, kStoredFloat);
        sqlite3_bind_double(upsert, 3, static_cast<double>(std::get<float>(value)));
    }
    int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return rc == SQLITE_DONE;
}

void SqliteStore::Clear() {
    assert(!InTransaction() && "Clear is for tools, never inside a transaction");
    cache_.Clear();
    unsaved_.clear();
    failedEarlier_ = 0;
    if (!WritesReady()) {
        Log::Errorf("Store could not clear {}: {}", file_.string(), sqlite3_errmsg(db_.get()));
        return;
    }
    int rc = sqlite3_step(deleteAll_.get());
    if (rc != SQLITE_DONE) {
        Log::Errorf("Store could not clear {}: {}", file_.string(), sqlite3_errmsg(db_.get()));
    }
    sqlite3_reset(deleteAll_.get());
}

}  // namespace fo
