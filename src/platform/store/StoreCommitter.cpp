#include "platform/store/StoreCommitter.h"

#include "platform/engine/Log.h"
#include "platform/store/StoreDatabase.h"

#include <string>

namespace fo {

StoreCommitter::StoreCommitter(std::filesystem::path file, SqliteDb db, SqliteStatement upsert,
                               SqliteStatement deleteAll)
    : file_(std::move(file)),
      db_(std::move(db)),
      upsert_(std::move(upsert)),
      deleteAll_(std::move(deleteAll)) {}

void StoreCommitter::Commit(StoreChanges changes) {
    // Refused values a clear dropped were not saved later: they are gone as the player wanted.
    const std::size_t carried = changes.clearFirst ? 0 : refused_.values.size();
    StoreChanges all = std::move(refused_);
    refused_ = {};
    all.Append(std::move(changes));
    if (all.Empty()) {
        return;
    }
    if (!Write(all)) {
        ReportRefused(all);
        refused_ = std::move(all);
        return;
    }
    if (carried > 0) {
        Log::Infof("Store saved {} value(s) to {} that failed to save earlier; 0 still unsaved",
                   carried, file_.string());
    }
}

void StoreCommitter::RetryRefused() {
    if (HasRefused()) {
        Commit({});
    }
}

// A failed commit is rolled back whole. The main thread's cache keeps the values either way:
// the run goes on consistently, and the error names what a restart would miss.
bool StoreCommitter::Write(const StoreChanges& changes) {
    // A save first opened on a full disk is set up by the first commit that finds space.
    StoreWriteStatements statements{db_.get(), file_, upsert_, deleteAll_};
    if (!SetUpStoreWrites(statements)) {
        return false;
    }
    bool ok = Exec("BEGIN IMMEDIATE");
    if (ok && changes.clearFirst) {
        ok = sqlite3_step(deleteAll_.get()) == SQLITE_DONE;
        sqlite3_reset(deleteAll_.get());
    }
    for (auto it = changes.values.begin(); ok && it != changes.values.end(); ++it) {
        ok = Persist(it->first, it->second);
    }
    ok = ok && Exec("COMMIT");
    if (!ok && sqlite3_get_autocommit(db_.get()) == 0) {
        Exec("ROLLBACK");
    }
    return ok;
}

void StoreCommitter::ReportRefused(const StoreChanges& changes) {
    const std::string reason = sqlite3_errmsg(db_.get());
    if (changes.values.empty()) {
        Log::Errorf("Store could not clear {}: {}; the old values stay on disk", file_.string(),
                    reason);
        return;
    }
    std::string keys;
    for (const auto& [key, value] : changes.values) {
        keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    }
    Log::Errorf("Store could not {}save {} to {}: {}; the value holds for this run only",
                changes.clearFirst ? "clear and " : "", keys, file_.string(), reason);
}

bool StoreCommitter::Exec(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool StoreCommitter::Persist(std::string_view key, const StoreValue& value) {
    sqlite3_stmt* upsert = upsert_.get();
    // An empty view may have a null data pointer, which SQLite would bind as NULL. Keys are
    // short names; SqliteStore refuses longer ones before they get here.
    sqlite3_bind_text(upsert, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert, 2, kStoredInt);
        sqlite3_bind_int64(upsert, 3, *integer);
    } else {
        sqlite3_bind_int(upsert, 2, kStoredFloat);
        sqlite3_bind_double(upsert, 3, static_cast<double>(std::get<float>(value)));
    }
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return rc == SQLITE_DONE;
}

}  // namespace fo
