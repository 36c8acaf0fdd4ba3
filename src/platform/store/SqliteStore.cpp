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

// The cache takes the value even when the disk write fails: the run goes on consistently
// and the error names what will be missing after a restart, unless the disk takes writes
// again (space freed, the card remounted) and a later write carries the missed ones along.
void SqliteStore::WriteThrough(std::string_view key, StoreValue value) {
    assert(key.size() <= INT_MAX && "store keys are short names; check the caller");
    cache_.Set(key, value);
    if (!Persist(key, value)) {
        Log::Errorf("Store could not save \"{}\" to {}: {}; the value holds for this run only", key,
                    file_.string(), sqlite3_errmsg(db_.get()));
        unsaved_.emplace(key);
        return;
    }
    unsaved_.erase(std::string(key));
    SaveMissedWrites();
}

void SqliteStore::SaveMissedWrites() {
    if (unsaved_.empty()) {
        return;
    }
    std::size_t saved = 0;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        std::optional<StoreValue> value = cache_.Get(*it);
        if (!value || Persist(*it, *value)) {
            saved += value ? 1 : 0;
            it = unsaved_.erase(it);
        } else {
            ++it;
        }
    }
    Log::Infof("Store saved {} value(s) to {} that failed to save earlier; {} still unsaved", saved,
               file_.string(), unsaved_.size());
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
    cache_.Clear();
    unsaved_.clear();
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
