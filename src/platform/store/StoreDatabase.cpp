#include "platform/store/StoreDatabase.h"

#include "platform/engine/Log.h"

#include <cmath>
#include <limits>
#include <optional>

namespace fo {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value)";
constexpr const char* kCountPrefsTables =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'";
// A view or trigger named for our table, or a trigger on it, would refuse or rewrite every
// save: such a file is some other program's, however well it reads.
constexpr const char* kCountForeignObjects =
    "SELECT count(*) FROM sqlite_schema WHERE (type IN ('view', 'trigger') AND name = 'prefs') "
    "OR (type = 'trigger' AND tbl_name = 'prefs')";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

struct DbError {
    StoreOpenStatus status;
    std::string text;
};

using MaybeError = std::optional<DbError>;

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

DbError Fail(sqlite3* db, int rc, std::string_view what) {
    return DbError{IsCorruption(rc) ? StoreOpenStatus::Corrupt : StoreOpenStatus::Failed,
                   fmt::format("{}: {}", what, sqlite3_errmsg(db))};
}

MaybeError Prepare(sqlite3* db, const char* sql, SqliteStatement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) {
        return Fail(db, rc, sql);
    }
    return std::nullopt;
}

// Runs a fixed statement; `firstColumn` receives the first column of its first row, if any.
MaybeError Run(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
    SqliteStatement statement;
    if (auto error = Prepare(db, sql, statement)) {
        return error;
    }
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return Fail(db, rc, sql);
    }
    if (firstColumn) {
        const unsigned char* text =
            rc == SQLITE_ROW ? sqlite3_column_text(statement.get(), 0) : nullptr;
        *firstColumn = text ? reinterpret_cast<const char*>(text) : "";
    }
    return std::nullopt;
}

MaybeError CheckIntegrity(sqlite3* db) {
    std::string verdict;
    if (auto error = Run(db, "PRAGMA quick_check", &verdict)) {
        // The first read of an existing file failing as an error (an unsupported format, a
        // schema SQLite cannot parse) means the file is not one we can use: set it aside.
        if ((sqlite3_errcode(db) & 0xff) == SQLITE_ERROR) {
            error->status = StoreOpenStatus::Corrupt;
        }
        return error;
    }
    if (verdict != "ok") {
        return DbError{StoreOpenStatus::Corrupt, "integrity check failed: " + verdict};
    }
    return std::nullopt;
}

MaybeError Configure(sqlite3* db, const std::filesystem::path& file) {
    std::string mode;
    if (auto error = Run(db, "PRAGMA journal_mode = WAL", &mode)) {
        return error;
    }
    if (mode != "wal") {
        // Still durable with synchronous=FULL, only slower; not worth refusing to start.
        Log::Warningf("Store {} could not switch to the WAL journal (got \"{}\")", file.string(),
                      mode);
    }
    return Run(db, "PRAGMA synchronous = FULL");
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                : std::string();
}

// SQLite stores a NaN double as NULL, so a NULL float row is a NaN that was written.
std::optional<StoreValue> RowValue(sqlite3_stmt* row) {
    int type = sqlite3_column_int(row, 1);
    int storage = sqlite3_column_type(row, 2);
    if (type == kStoredInt && storage == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(value);
        }
    } else if (type == kStoredFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        return static_cast<float>(sqlite3_column_double(row, 2));
    } else if (type == kStoredFloat && storage == SQLITE_NULL) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return std::nullopt;
}

MaybeError Load(sqlite3* db, StoreCache& cache) {
    SqliteStatement select;
    if (auto error = Prepare(db, kSelectAll, select)) {
        // The table exists but lacks our columns: some other program's file, not ours.
        if ((sqlite3_errcode(db) & 0xff) == SQLITE_ERROR) {
            error->status = StoreOpenStatus::Corrupt;
        }
        return error;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        if (auto value = RowValue(select.get())) {
            cache.Set(key, *value);
        } else {
            Log::Warningf("Store row \"{}\" has an unknown type or value; skipped", key);
        }
    }
    if (rc != SQLITE_DONE) {
        return Fail(db, rc, kSelectAll);
    }
    return std::nullopt;
}

MaybeError OpenConnection(const std::filesystem::path& file, int flags, SqliteDb& out) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) {
        return DbError{StoreOpenStatus::Failed,
                       fmt::format("cannot open {}: {}", file.string(),
                                   raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))};
    }
    sqlite3_extended_result_codes(raw, 1);
    return std::nullopt;
}

// Checks and loads an existing file through a read-only connection: a read-write one that
// fails would delete the -wal file on close, and with it evidence worth keeping aside.
MaybeError InspectAndLoad(const std::filesystem::path& file, StoreCache& cache) {
    SqliteDb db;
    if (auto error = OpenConnection(file, SQLITE_OPEN_READONLY, db)) {
        return error;
    }
    if (auto error = CheckIntegrity(db.get())) {
        return error;
    }
    std::string foreign;
    if (auto error = Run(db.get(), kCountForeignObjects, &foreign)) {
        return error;
    }
    if (foreign != "0") {
        return DbError{StoreOpenStatus::Corrupt,
                       "the file's prefs is not a plain table (a view or triggers)"};
    }
    std::string tables;
    if (auto error = Run(db.get(), kCountPrefsTables, &tables)) {
        return error;
    }
    return tables == "0" ? std::nullopt : Load(db.get(), cache);
}

MaybeError OpenForWriting(const std::filesystem::path& file, StoreDatabase& out) {
    if (auto error = OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out.db)) {
        return error;
    }
    sqlite3* db = out.db.get();
    if (auto error = Configure(db, file)) {
        return error;
    }
    if (auto error = Run(db, kCreateTable)) {
        return error;
    }
    if (auto error = Prepare(db, kUpsert, out.upsert)) {
        return error;
    }
    return Prepare(db, kDeleteAll, out.deleteAll);
}

}  // namespace

StoreDatabase OpenStoreDatabase(const std::filesystem::path& file) {
    StoreDatabase out;
    std::error_code ec;
    MaybeError error;
    if (std::filesystem::exists(file, ec)) {
        error = InspectAndLoad(file, out.cache);
    }
    if (!error) {
        error = OpenForWriting(file, out);
    }
    if (error) {
        return StoreDatabase{error->status, std::move(error->text), {}, {}, {}, {}};
    }
    out.status = StoreOpenStatus::Ok;
    return out;
}

}  // namespace fo
