#pragma once
// Writes batches of changes into the store's SQLite file: one BEGIN IMMEDIATE..COMMIT, so one
// sync of the journal, per commit. A commit the disk refuses (full, read-only, failing) is
// rolled back whole, so the file never holds part of a batch, and it is kept: the next commit
// carries it along, so once the disk takes writes again nothing of the run is missing. Used
// from one thread at a time (the store's writer thread).

#include "platform/store/SqliteHandles.h"
#include "platform/store/StoreChanges.h"

#include <filesystem>
#include <string_view>

namespace fo {

class StoreCommitter {
public:
    StoreCommitter(std::filesystem::path file, SqliteDb db, SqliteStatement upsert,
                   SqliteStatement deleteAll);
    StoreCommitter(StoreCommitter&&) = default;
    StoreCommitter& operator=(StoreCommitter&&) = default;

    // Commits `changes` after the refused ones still kept, all in one transaction. Logs an
    // error naming every key the disk refused ("the value holds for this run only").
    void Commit(StoreChanges changes);
    // Tries the refused changes once more on their own: when the game pauses or quits, so a
    // disk that recovered meanwhile gets them although nothing new was written.
    void RetryRefused();
    bool HasRefused() const { return !refused_.Empty(); }

private:
    bool Write(const StoreChanges& changes);
    bool Persist(std::string_view key, const StoreValue& value);
    bool Exec(const char* sql);
    void ReportRefused(const StoreChanges& changes);

    std::filesystem::path file_;
    // Declaration order is teardown order in reverse: statements before the connection.
    SqliteDb db_;
    SqliteStatement upsert_;
    SqliteStatement deleteAll_;
    StoreChanges refused_;
};

}  // namespace fo
