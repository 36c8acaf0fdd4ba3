#pragma once
// Opening the store's SQLite file: connection settings, schema, loading every row into the
// cache and preparing the write statements. Tells a file that is damaged or not ours
// (move it aside and start over) apart from one that cannot be opened at all (give up).

#include "platform/store/SqliteHandles.h"
#include "platform/store/StoreCache.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace fo {

enum class StoreOpenStatus { Ok, Corrupt, Failed };

// A save holds a few hundred short keys; a file or journal far past this is not one.
constexpr std::uint64_t kMaxStoreFileBytes = 64u << 20;

// Values of the type column, per key.
constexpr int kStoredInt = 1;
constexpr int kStoredFloat = 2;

struct StoreDatabase {
    StoreOpenStatus status = StoreOpenStatus::Failed;
    std::string error;  // why, when status is not Ok
    SqliteDb db;
    SqliteStatement upsert;     // ?1 key, ?2 type, ?3 value
    SqliteStatement deleteAll;  // no parameters
    StoreCache cache;
};

// WAL journal with synchronous=FULL. On a full disk a new file may open before its table
// exists: then `upsert` and `deleteAll` are null until SetUpStoreWrites succeeds.
StoreDatabase OpenStoreDatabase(const std::filesystem::path& file);

struct StoreWriteStatements {
    sqlite3* db;
    const std::filesystem::path& file;
    SqliteStatement& upsert;
    SqliteStatement& deleteAll;
};

// True when both statements are ready, setting the file up first when it is not yet.
bool SetUpStoreWrites(StoreWriteStatements& statements);

}  // namespace fo
