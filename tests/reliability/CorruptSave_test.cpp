// Damaged saves, many of them, seeded: whatever state the files are in, the store opens, sets
// a bad file aside with an error in the log, never loads a value nobody wrote, and keeps what
// is written next. FIELDOPS_CORRUPT_CASES sets the count (the soak runs a thousand),
// FIELDOPS_CORRUPT_SEED the seed.

#include "platform/engine/Log.h"
#include "platform/store/SqliteHandles.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>

namespace fo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TestDir;
using testing::WriteFile;

// MakeSave writes keys Key_0 to Key_79. The first pass stores index + 1000 and the second stores
// the bare index over the even keys, so a loaded number shows which pass it came from.
// IsKnownValue relies on both constants.
constexpr int kKeys = 80;
constexpr int kOverwrite = 1000;

// An unset or empty variable gives the fallback, while text with no leading number gives 0, as
// atoi does.
int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::string KeyName(int index) {
    return "Key_" + std::to_string(index);
}

// The files a game leaves when it dies with its store open: the main file plus a journal that
// still holds the latest writes and the journal's index.
struct SaveFiles {
    // Raw bytes of prefs.db, prefs.db-wal and prefs.db-shm, held in memory so that one save can be
    // damaged afresh for each case.
    std::string main;
    std::string wal;
    std::string shm;
};

// Two flushed passes give the even keys an older and a newer value: Key_4 goes from 1004 to 4,
// while Key_5 stays at 1005. A journal that loses its tail can therefore fall back to 1004, which
// still counts as a value that was written.
SaveFiles MakeSave(const fs::path& dir) {
    auto opened = SqliteStore::Open(dir);
    EXPECT_NE(opened.store, nullptr) << opened.error;
    for (int i = 0; i < kKeys; ++i) {
        opened.store->SetInt(KeyName(i), i + kOverwrite);
    }
    opened.store->Flush();
    for (int i = 0; i < kKeys; i += 2) {
        opened.store->SetInt(KeyName(i), i);
    }
    opened.store->Flush();
    // The files are read while the store is still open. Closing the last connection to a SQLite
    // database in WAL mode normally copies the journal into the main file and deletes it, which
    // would leave nothing for the journal cases to damage.
    SaveFiles files{ReadFile(dir / "prefs.db"), ReadFile(dir / "prefs.db-wal"),
                    ReadFile(dir / "prefs.db-shm")};
    return files;
}

// The order matters. ValuesMustBeReal and MustBeSetAside compare ranges of these values, Apply
// subtracts ForeignTable or NoUniqueKey to index its schema lists, and Name indexes its texts
// directly. A new kind has to go into the right range, with its text at the same position in Name.
enum class Damage {
    TruncatedMain,
    ZeroFilledMain,
    RandomMain,
    WrongFormat,
    NewerFormat,
    NewerWriteFormat,
    ForeignTable,
    PrefsIsAView,
    BadRowTypes,
    RefusingTrigger,
    NoUniqueKey,
    CheckConstraint,
    StrictTable,
    ExtraTable,
    IndexMissesRows,
    DirectoryAtJournal,
    FifoAtMain,
    DevZeroAtMain,
    HugeSparseMain,
    LinkAtJournal,
    DamagedWal,
    TruncatedWal,
    DamagedShm,
    RandomShm,
    JournalWithoutMain,
    // Not a kind of damage: it is the number of kinds, used to size the name list and to wrap the
    // case number in the test.
    kCount
};

const char* Name(Damage damage) {
    static const char* const kNames[] = {"truncated main file",
                                         "zero-filled main file",
                                         "random main file",
                                         "wrong format",
                                         "newer format",
                                         "newer write format",
                                         "foreign table",
                                         "prefs is a view",
                                         "bad row types",
                                         "refusing trigger",
                                         "no unique key",
                                         "CHECK constraint",
                                         "STRICT table",
                                         "extra table",
                                         "index misses rows",
                                         "directory at journal",
                                         "FIFO at main file",
                                         "/dev/zero at main",
                                         "3 GB sparse main file",
                                         "link at journal",
                                         "damaged journal",
                                         "truncated journal",
                                         "damaged journal index",
                                         "random journal index",
                                         "journal without main file"};
    // Catches a missing or surplus name at compile time, but not two names in swapped order.
    static_assert(std::size(kNames) == static_cast<std::size_t>(Damage::kCount));
    return kNames[static_cast<int>(damage)];
}

// Main-file damage can land inside a value and leave a sound-looking database: SQLite keeps no
// page checksums, so only journal and schema damage promise that loaded values are real.
bool ValuesMustBeReal(Damage damage) {
    // Covers each kind from ForeignTable to JournalWithoutMain; the six before it change or
    // replace the bytes of the main file itself.
    return damage >= Damage::ForeignTable;
}

// Files the store cannot use whole: they must be set aside, never kept.
bool MustBeSetAside(Damage damage) {
    // The range runs from NoUniqueKey through LinkAtJournal. The four schemas from ForeignTable to
    // RefusingTrigger stay outside it, as do the damaged journal and index kinds, so for those
    // RunCase accepts either outcome.
    return damage == Damage::RandomMain || damage == Damage::WrongFormat ||
           damage == Damage::NewerFormat || damage == Damage::NewerWriteFormat ||
           (damage >= Damage::NoUniqueKey && damage <= Damage::LinkAtJournal);
}

std::string RandomBytes(std::mt19937& rng, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng() & 0xff);
    }
    return bytes;
}

// Returns the first column of the first row as text, or an empty string when there is no row or
// the value is NULL. Only the first statement in the SQL is compiled, unlike in Exec, which runs
// them all.
std::string Query(const fs::path& file, const char* sql) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    SqliteDb db(raw);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr), SQLITE_OK);
    // Declared after db and so destroyed before it, because a statement has to be finalized before
    // its connection can close. The returned string is copied out before either goes, as SQLite's
    // text pointer does not outlive the statement.
    SqliteStatement owned(statement);
    if (sqlite3_step(statement) != SQLITE_ROW) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    return text ? text : "";
}

// Each call opens its own connection, so it parses the schema afresh from the file; the
// IndexMissesRows steps depend on that. A failed ASSERT leaves only this function, and the caller
// carries on.
void Exec(const fs::path& file, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    SqliteDb db(raw);
    ASSERT_EQ(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db.get());
}

// Damages one run of bytes in a copy and keeps the length. The early return for empty input avoids
// a modulo by zero.
std::string Overwrite(std::string bytes, std::mt19937& rng, bool zeros) {
    if (bytes.empty()) {
        return bytes;
    }
    std::size_t start = rng() % bytes.size();
    // The run is 16 to 4111 bytes, cut off at the end of the data: with 100 bytes and a start of
    // 90, at most 10 are changed.
    std::size_t length = std::min<std::size_t>(bytes.size() - start, 16 + rng() % 4096);
    for (std::size_t i = start; i < start + length; ++i) {
        bytes[i] = zeros ? '\0' : static_cast<char>(rng() & 0xff);
    }
    return bytes;
}

void WriteSave(const fs::path& dir, const SaveFiles& files) {
    WriteFile(dir / "prefs.db", files.main);
    WriteFile(dir / "prefs.db-wal", files.wal);
    WriteFile(dir / "prefs.db-shm", files.shm);
}

// Expects an empty directory and takes the files by value, so the caller's save stays whole for
// the next case. Kinds that break have their edited copy written by WriteSave at the end; kinds
// that return have already laid out their own files, which that call would overwrite.
void Apply(Damage damage, const fs::path& dir, SaveFiles files, std::mt19937& rng) {
    const fs::path main = dir / "prefs.db";
    switch (damage) {
        case Damage::TruncatedMain:
            // The new size is between 0 and one byte less than the old, so the file always gets
            // shorter and may end up empty.
            files.main.resize(rng() % files.main.size());
            // With the journal left in place, SQLite could read good pages from it instead of the
            // cut file.
            files.wal.clear();
            files.shm.clear();
            break;
        case Damage::ZeroFilledMain:
            files.main = Overwrite(files.main, rng, true);
            break;
        case Damage::RandomMain:
            files.main = RandomBytes(rng, 1 + rng() % 20000);
            files.wal.clear();
            break;
        case Damage::WrongFormat: {
            static const char* const kOthers[] = {"{\"Coins\": 500, \"LevelNumber\": 3}\n",
                                                  "\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
                                                  "Coins=500\nLevelNumber=3\n", "SQLite format 3"};
            files.main = kOthers[rng() % 4];
            files.wal.clear();
            files.shm.clear();
            break;
        }
        case Damage::NewerFormat:
            // A schema format number this SQLite does not know, as a newer one would write.
            files.main[44] = files.main[45] = files.main[46] = '\0';
            // The field is four bytes, big-endian, at offsets 44 to 47, so the value becomes 9;
            // SQLite's known schema formats end at 4.
            files.main[47] = '\x09';
            files.wal.clear();
            files.shm.clear();
            break;
        case Damage::NewerWriteFormat:
            // A file only a newer SQLite may write: this one opens it read-only.
            files.main[18] = '\x2a';
            files.wal.clear();
            files.shm.clear();
            break;
        case Damage::ForeignTable:
        case Damage::PrefsIsAView:
        case Damage::BadRowTypes:
        case Damage::RefusingTrigger: {
            static const char* const kSchemas[] = {
                "CREATE TABLE prefs (name TEXT, picture BLOB); INSERT INTO prefs VALUES ('a', "
                "x'00ff')",
                "CREATE TABLE scores (key TEXT, value); CREATE VIEW prefs AS SELECT key, 1 AS "
                "type, value FROM scores; INSERT INTO scores VALUES ('Coins', 9)",
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                "value); INSERT INTO prefs VALUES ('Coins', 'int', 'many'), ('Level', 1, "
                "'three'), ('Big', 1, 99999999999), ('Odd', 7, 1)",
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                "value); CREATE TRIGGER keep BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, "
                "'read only'); END"};
            // BadRowTypes, for example, is two places after ForeignTable and picks kSchemas[2], so
            // the list must follow the enum order.
            int which = static_cast<int>(damage) - static_cast<int>(Damage::ForeignTable);
            Exec(main, kSchemas[which]);
            return;
        }
        case Damage::NoUniqueKey:
        case Damage::CheckConstraint:
        case Damage::StrictTable:
        case Damage::ExtraTable: {
            // The right columns, but a table that refuses or duplicates every upsert.
            static const char* const kSchemas[] = {
                "CREATE TABLE prefs (key TEXT NOT NULL, type INTEGER NOT NULL, value)",
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                "value CHECK (value < 0))",
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                "value BLOB) STRICT",
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                "value); CREATE TABLE history (key TEXT, value)"};
            Exec(main, kSchemas[static_cast<int>(damage) - static_cast<int>(Damage::NoUniqueKey)]);
            return;
        }
        case Damage::IndexMissesRows: {
            // Rows the key index does not hold: quick_check passes, integrity_check does not,
            // and an upsert of such a key adds a row that the next load may shadow.
            Exec(main,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                 "value); INSERT INTO prefs VALUES ('Key_0', 1, 0)");
            // The index's root page is noted before its schema row is deleted, so the same b-tree
            // can be attached again later.
            const std::string root = Query(
                main, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'");
            // With the index row gone and the key constraint taken out of the table's SQL, the
            // next connection inserts rows without updating the index.
            Exec(main,
                 "PRAGMA writable_schema = ON; DELETE FROM sqlite_schema WHERE name = "
                 "'sqlite_autoindex_prefs_1'; UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs "
                 "(key TEXT NOT NULL, type INTEGER NOT NULL, value)' WHERE name = 'prefs'");
            // At the highest row id, the stale row is read after any row added later.
            Exec(main,
                 "INSERT INTO prefs (key, type, value) VALUES ('Key_2', 1, 2); INSERT INTO prefs "
                 "(rowid, key, type, value) VALUES (9223372036854775807, 'AfterDamage', 1, 4)");
            // Puts the constraint and the index row back. The index still holds only Key_0, while
            // the table also has Key_2 and AfterDamage. The SQL column is NULL because SQLite
            // stores no statement for an automatic index.
            const std::string restore =
                "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs "
                "(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)' WHERE name = "
                "'prefs'; INSERT INTO sqlite_schema VALUES ('index', 'sqlite_autoindex_prefs_1', "
                "'prefs', " +
                root + ", NULL)";
            Exec(main, restore.c_str());
            // Confirms the setup: the damage has to be of the sort that the quicker check does not
            // notice.
            EXPECT_EQ(Query(main, "PRAGMA quick_check"), "ok");
            return;
        }
        case Damage::DirectoryAtJournal:
            WriteSave(dir, files);
            fs::remove(dir / "prefs.db-wal");
            // The inner directory keeps the journal's path from being an empty directory, so a
            // plain non-recursive remove fails on it.
            fs::create_directories(dir / "prefs.db-wal" / "inside");
            return;
        case Damage::FifoAtMain:
            // Opening a FIFO for reading normally blocks until a writer appears, so a store that
            // opened the path without checking its type could hang here.
            ASSERT_EQ(mkfifo(main.c_str(), 0600), 0);
            return;
        case Damage::DevZeroAtMain:
            // Reads from this device never reach an end, so the file cannot be read whole or
            // copied.
            fs::create_symlink("/dev/zero", main);
            return;
        case Damage::HugeSparseMain:
            WriteFile(main, files.main);
            // Begins with a valid database and grows to 3,221,225,472 bytes, the added part being
            // a hole where the file system supports it. The ull suffix is needed because 3 << 30
            // does not fit in a 32-bit int.
            fs::resize_file(main, 3ull << 30);
            return;
        case Damage::LinkAtJournal:
            WriteSave(dir, files);
            fs::remove(dir / "prefs.db-wal");
            // The link's target holds the genuine journal bytes, so its content gives no hint of
            // trouble, and RunCase can later compare it with the save to see whether anything was
            // written through the link.
            WriteFile(dir / "outside.txt", files.wal);
            fs::create_symlink(dir / "outside.txt", dir / "prefs.db-wal");
            return;
        case Damage::DamagedWal:
            files.wal = Overwrite(files.wal, rng, rng() % 2 == 0);
            break;
        case Damage::TruncatedWal:
            // The check for empty avoids a modulo by zero; otherwise the journal always loses at
            // least one byte.
            files.wal.resize(files.wal.empty() ? 0 : rng() % files.wal.size());
            break;
        case Damage::DamagedShm:
            files.shm = Overwrite(files.shm, rng, rng() % 2 == 0);
            break;
        case Damage::RandomShm:
            files.shm = RandomBytes(rng, files.shm.empty() ? 32768 : files.shm.size());
            break;
        case Damage::JournalWithoutMain:
            // The main file is left out on purpose, so the journal and its index have no database
            // to belong to.
            WriteFile(dir / "prefs.db-wal", files.wal);
            WriteFile(dir / "prefs.db-shm", files.shm);
            return;
        case Damage::kCount:
            return;
    }
    WriteSave(dir, files);
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("prefs.db.corrupt-") &&
            entry.path().extension() != ".db-wal") {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The type is checked before std::get, which would throw on any other alternative. For Key_7 the
// accepted values are 7 and 1007; a key index outside 0 to 79 is refused.
bool IsKnownValue(const StoreEntry& entry) {
    if (!entry.key.starts_with("Key_") || entry.Type() != StoreValueType::Int) {
        return false;
    }
    int index = std::atoi(entry.key.c_str() + 4);
    int value = std::get<std::int32_t>(entry.value);
    return index >= 0 && index < kKeys && (value == index || value == index + kOverwrite);
}

// One damaged save: what failed, or empty.
std::string RunCase(Damage damage, const fs::path& dir, const SaveFiles& save, std::mt19937& rng) {
    Apply(damage, dir, save, rng);
    LogCapture log;
    {
        // The inner scope closes the store before the files are counted and reopened. AfterDamage
        // is written without a flush, so closing has to bring it to disk.
        auto opened = SqliteStore::Open(dir);
        if (!opened.store) {
            return "the store did not open: " + opened.error;
        }
        if (ValuesMustBeReal(damage)) {
            for (const StoreEntry& entry : opened.store->Entries()) {
                if (!IsKnownValue(entry)) {
                    return "loaded a value nobody wrote: " + entry.key;
                }
            }
        }
        opened.store->SetInt("AfterDamage", 5);
    }
    const std::size_t aside = AsideFiles(dir).size();
    if (aside > 0 && !log.Contains(LogLevel::Error, "corrupt")) {
        return "set the save aside without logging it";
    }
    // The reverse of the check above: nothing was set aside although this kind of damage demands
    // it.
    if (aside == 0 && MustBeSetAside(damage)) {
        return "kept a file that is not a store";
    }
    auto reopened = SqliteStore::Open(dir);
    if (!reopened.store) {
        return "the fresh store did not reopen: " + reopened.error;
    }
    // IndexMissesRows plants an AfterDamage row with the value 4, so reading 4 here means the
    // stale row hid the new 5.
    if (reopened.store->GetInt("AfterDamage") != 5) {
        return "the write after the damage was lost";
    }
    // The first open must leave a store that the second accepts; a changed count means another
    // file was set aside.
    if (AsideFiles(dir).size() != aside) {
        return "the fresh store was taken for damaged too";
    }
    // Only LinkAtJournal creates outside.txt, so the other kinds skip this comparison.
    if (fs::exists(dir / "outside.txt") && ReadFile(dir / "outside.txt") != save.wal) {
        return "wrote through the link at the journal";
    }
    return {};
}

TEST(CorruptSaveTest, EveryDamagedSaveOpensAndPlaysOn) {
    // The default of 50 runs each of the 25 kinds twice.
    const int cases = EnvInt("FIELDOPS_CORRUPT_CASES", 50);
    const auto seed = static_cast<std::uint32_t>(EnvInt("FIELDOPS_CORRUPT_SEED", 19));
    // One generator serves all cases in sequence, so a case's damage depends on the draws made
    // before it. To repeat case 30, run at least 31 cases with the same seed.
    std::mt19937 rng(seed);
    TestDir root;
    SaveFiles save;
    {
        TestDir source;
        save = MakeSave(source.Path());
    }
    // With an empty journal, the kinds that damage it would change nothing and pass without
    // testing anything.
    ASSERT_FALSE(save.wal.empty()) << "the save should still have writes in its journal";
    std::map<std::string, int> failuresByKind;
    int failures = 0;
    for (int i = 0; i < cases; ++i) {
        // Every kind comes up in turn so a short run still covers them all.
        auto damage = static_cast<Damage>(i % static_cast<int>(Damage::kCount));
        fs::path dir = root / ("case-" + std::to_string(i));
        fs::create_directories(dir);
        std::string failure = RunCase(damage, dir, save, rng);
        if (!failure.empty()) {
            ++failures;
            // The count is read before it is raised, so the first two failures of a kind are
            // reported in full and later ones are only counted.
            if (failuresByKind[Name(damage)]++ < 2) {
                ADD_FAILURE() << "case " << i << " (" << Name(damage) << ", seed " << seed
                              << "): " << failure;
            }
        }
        // Keeps a long run from piling up files. The symbolic links are removed themselves, not
        // what they point to.
        fs::remove_all(dir);
    }
    std::printf("corrupt saves: cases %d failures %d\n", cases, failures);
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace fo
