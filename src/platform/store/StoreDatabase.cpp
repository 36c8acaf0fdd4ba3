#include "platform/store/StoreDatabase.h"

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace fo {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value)";
// What SQLite keeps in sqlite_schema for a file this store made: the table as created above
// (SQLite drops "IF NOT EXISTS" from the text it keeps) and the index behind its primary key.
// Anything else (a key that is not unique, a CHECK, a STRICT table, a view or trigger, another
// table) refuses or loses writes however well the file reads: it is some other program's file.
constexpr const char* kExpectedTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kExpectedKeyIndex = "sqlite_autoindex_prefs_1";
constexpr const char* kSelectSchema =
    "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type DESC, name";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

struct DbError {
    StoreOpenStatus status;
    std::string text;
    bool readOnlyCode = false;  // SQLite said SQLITE_READONLY_*: a writer must look first
};

using MaybeError = std::optional<DbError>;

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

DbError Fail(sqlite3* db, int rc, std::string_view what) {
    return DbError{IsCorruption(rc) ? StoreOpenStatus::Corrupt : StoreOpenStatus::Failed,
                   fmt::format("{}: {}", what, sqlite3_errmsg(db)), (rc & 0xff) == SQLITE_READONLY};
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

// The full check: quick_check skips the indexes, and a file whose key index disagrees with its
// rows opens and takes writes that are gone after the next start.
MaybeError CheckIntegrity(sqlite3* db) {
    std::string verdict;
    if (auto error = Run(db, "PRAGMA integrity_check", &verdict)) {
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

struct SchemaObject {
    std::string type;
    std::string name;
    std::string table;
    std::optional<std::string> sql;
};

std::optional<std::string> ColumnOrNull(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return ColumnText(row, column);
}

std::string Describe(const SchemaObject& object) {
    return fmt::format("{} {} ({})", object.type, object.name,
                       object.sql ? *object.sql : std::string("no SQL"));
}

// Empty: a new file, or exactly the store's table. `hasTable` says which.
MaybeError CheckSchema(sqlite3* db, bool& hasTable) {
    SqliteStatement select;
    if (auto error = Prepare(db, kSelectSchema, select)) {
        return error;
    }
    std::vector<SchemaObject> objects;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        objects.push_back({ColumnText(select.get(), 0), ColumnText(select.get(), 1),
                           ColumnText(select.get(), 2), ColumnOrNull(select.get(), 3)});
    }
    if (rc != SQLITE_DONE) {
        return Fail(db, rc, kSelectSchema);
    }
    bool sawTable = false;
    bool sawKeyIndex = false;
    for (const SchemaObject& object : objects) {
        if (object.type == "table" && object.name == "prefs" && object.sql == kExpectedTable) {
            sawTable = true;
        } else if (object.type == "index" && object.name == kExpectedKeyIndex &&
                   object.table == "prefs" && !object.sql) {
            sawKeyIndex = true;
        } else {
            return DbError{StoreOpenStatus::Corrupt,
                           "its schema is not the store's: " + Describe(object)};
        }
    }
    if (sawTable != sawKeyIndex) {
        return DbError{StoreOpenStatus::Corrupt,
                       "its schema is not the store's: table prefs has no unique key index"};
    }
    hasTable = sawTable;
    return std::nullopt;
}

MaybeError OpenConnection(const std::filesystem::path& file, int flags, SqliteDb& out) {
    sqlite3* raw = nullptr;
    // The data dir's files are the game's own: a link there would make it write elsewhere.
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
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
    bool hasTable = false;
    if (auto error = CheckSchema(db.get(), hasTable)) {
        return error;
    }
    return hasTable ? Load(db.get(), cache) : std::nullopt;
}

// A process killed inside a write leaves a hot rollback journal (or a WAL index to rebuild)
// that only a read-write connection may apply: a read-only one reports SQLITE_READONLY_*.
bool NeedsAWriterFirst(const DbError& error) {
    return error.status == StoreOpenStatus::Failed && error.readOnlyCode;
}

// Opens the file read-write and reads its schema, which rolls the interrupted write back (or
// rebuilds the WAL index) as SQLite does on any first read; then closes it again.
MaybeError FinishInterruptedWrite(const std::filesystem::path& file) {
    SqliteDb db;
    if (auto error = OpenConnection(file, SQLITE_OPEN_READWRITE, db)) {
        return error;
    }
    if (auto error = Run(db.get(), "SELECT count(*) FROM sqlite_schema")) {
        return error;
    }
    Log::Infof("Store {}: finished a write interrupted by the last run", file.string());
    return std::nullopt;
}

// SQLite opens the file and its journals itself; each must be a plain file of a save's size
// first (a directory at the journal's path aborts SQLite, a FIFO hangs it).
MaybeError CheckFileKinds(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path entry(file.string() + suffix);
        if (std::string problem = RegularFileProblem(entry, kMaxStoreFileBytes); !problem.empty()) {
            return DbError{StoreOpenStatus::Corrupt, problem};
        }
    }
    return std::nullopt;
}

MaybeError SetUpWrites(sqlite3* db, const std::filesystem::path& file, SqliteStatement& upsert,
                       SqliteStatement& deleteAll) {
    if (auto error = Configure(db, file)) {
        return error;
    }
    if (auto error = Run(db, kCreateTable)) {
        return error;
    }
    if (auto error = Prepare(db, kUpsert, upsert)) {
        return error;
    }
    return Prepare(db, kDeleteAll, deleteAll);
}

bool DiskFull(sqlite3* db) {
    const int rc = sqlite3_extended_errcode(db);
    return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC ||
           rc == SQLITE_IOERR_TRUNCATE;
}

// The file is made by us first, private to the player; SQLite gives new journals the same
// mode. Files of an older run (made 0644) are made private too; they are regular files by now.
void CreatePrivately(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        std::filesystem::permissions(
            file.string() + suffix,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::replace, ec);
    }
}

// Byte 18 of an SQLite file is the version a writer needs: above 2, this SQLite opens it
// read-only and every save would fail, so the file is set aside like a damaged one.
MaybeError CheckWriteVersion(const std::filesystem::path& file) {
    constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    unsigned char header[20] = {};
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    const ssize_t n = pread(fd, header, sizeof header, 0);
    close(fd);
    if (n == static_cast<ssize_t>(sizeof header) && std::memcmp(header, kMagic, 16) == 0 &&
        (header[18] < 1 || header[18] > 2)) {
        return DbError{StoreOpenStatus::Corrupt,
                       fmt::format("its write format version {} is newer than this SQLite writes",
                                   static_cast<int>(header[18]))};
    }
    return std::nullopt;
}

MaybeError OpenForWriting(const std::filesystem::path& file, StoreDatabase& out) {
    CreatePrivately(file);
    if (auto error = OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out.db)) {
        return error;
    }
    sqlite3* db = out.db.get();
    if (auto error = SetUpWrites(db, file, out.upsert, out.deleteAll)) {
        if (!DiskFull(db)) {
            return error;
        }
        // A new save on a full disk: play on, and set up the file with the first write that
        // finds space.
        Log::Warningf(
            "Store {} cannot be set up ({}): progress can't be saved until the disk has "
            "space; playing on",
            file.string(), error->text);
        out.upsert.reset();
        out.deleteAll.reset();
    }
    return std::nullopt;
}

}  // namespace

bool SetUpStoreWrites(StoreWriteStatements& statements) {
    if (statements.upsert && statements.deleteAll) {
        return true;
    }
    if (SetUpWrites(statements.db, statements.file, statements.upsert, statements.deleteAll)) {
        statements.upsert.reset();
        statements.deleteAll.reset();
        return false;
    }
    Log::Infof("Store {} set up now that the disk takes writes", statements.file.string());
    return true;
}

StoreDatabase OpenStoreDatabase(const std::filesystem::path& file) {
    StoreDatabase out;
    MaybeError error = CheckFileKinds(file);
    std::error_code ec;
    if (!error && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        error = CheckWriteVersion(file);
        if (!error) {
            error = InspectAndLoad(file, out.cache);
        }
        if (error && NeedsAWriterFirst(*error)) {
            error = FinishInterruptedWrite(file);
            out.cache = StoreCache{};
            if (!error) {
                error = InspectAndLoad(file, out.cache);
            }
        }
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
