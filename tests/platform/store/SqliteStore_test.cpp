// What only the on-disk store does: survive reopen and a killed process, keep damaged files
// aside, and keep a second game instance off the same data dir.

#include "platform/store/SqliteStore.h"

#include "platform/engine/Log.h"
#include "platform/store/TestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstring>
#include <limits>

namespace fo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TestDir;
using testing::WriteFile;

// Stores are locals of the test bodies, so they are closed before the fixture's directory goes
// away.
class SqliteStoreTest : public ::testing::Test {
protected:
    // ASSERT_* can't be used in a function that returns a value, so a failed open marks the test
    // as failed and still returns null. The store holds the directory until it is destroyed, so an
    // earlier one must be gone before this is called again.
    std::unique_ptr<SqliteStore> OpenStore() {
        auto opened = SqliteStore::Open(dir_.Path());
        EXPECT_NE(opened.store, nullptr) << opened.error;
        return std::move(opened.store);
    }

    fs::path File() const { return dir_ / SqliteStore::kFileName; }

    // Directory order is unspecified, hence the sort. It also puts the database first: its name is
    // a prefix of the `-wal` and `-shm` names, and a prefix sorts before longer strings.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    TestDir dir_;
    LogCapture log_;
};

// Keys that would break string-built SQL, plus non-ASCII, empty and embedded NUL.
const std::vector<std::string> kAwkwardKeys = {"LevelNumber",
                                               "it's \"quoted\"; DROP TABLE prefs; --",
                                               "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
                                               "",
                                               std::string("nul\0inside", 10),
                                               "?1"};

TEST_F(SqliteStoreTest, IntsSurviveReopenExactly) {
    const std::vector<std::int32_t> values = {0,
                                              1,
                                              -1,
                                              17,
                                              std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()};
    {
        // The inner scope closes the store, so the reads below come from a newly opened one and
        // not from values held in memory.
        auto store = OpenStore();
        for (std::size_t i = 0; i < values.size(); ++i) {
            store->SetInt("int" + std::to_string(i), values[i]);
        }
    }
    auto store = OpenStore();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The default, 12345, is not among the values, so a lost key can't pass for a stored one.
        EXPECT_EQ(store->GetInt("int" + std::to_string(i), 12345), values[i]) << i;
    }
}

TEST_F(SqliteStoreTest, FloatsSurviveReopenBitForBit) {
    using L = std::numeric_limits<float>;
    // 16777217 is 2^24 + 1, which a float can't hold; the literal is already 16777216 here, and
    // that is what must come back.
    const std::vector<float> values = {0.1f,           -0.0f,       1250.5f,       L::denorm_min(),
                                       L::min(),       L::max(),    L::lowest(),   L::infinity(),
                                       -L::infinity(), 16777217.0f, L::quiet_NaN()};
    {
        auto store = OpenStore();
        for (std::size_t i = 0; i < values.size(); ++i) {
            store->SetFloat("float" + std::to_string(i), values[i]);
        }
    }
    auto store = OpenStore();
    for (std::size_t i = 0; i < values.size(); ++i) {
        float read = store->GetFloat("float" + std::to_string(i), 12345.0f);
        // NaN never compares equal to itself, and its exact bits are not required to survive, just
        // that it is still a NaN.
        if (std::isnan(values[i])) {
            EXPECT_TRUE(std::isnan(read)) << i;
        } else {
            // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(values[i]))
                << i << ": wrote " << values[i] << ", read " << read;
        }
    }
}

TEST_F(SqliteStoreTest, AwkwardKeysAreStoredAsPlainData) {
    {
        auto store = OpenStore();
        for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) {
            store->SetInt(kAwkwardKeys[i], static_cast<std::int32_t>(i) + 100);
        }
    }
    auto store = OpenStore();
    // A matching count shows that no two keys were merged and that none of them changed the table.
    ASSERT_EQ(store->Entries().size(), kAwkwardKeys.size());
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) {
        EXPECT_EQ(store->GetInt(kAwkwardKeys[i], -1), static_cast<std::int32_t>(i) + 100) << i;
    }
    // The ten-byte key with a NUL in it must be kept at full length. Cut at the NUL it would have
    // been stored as "nul".
    EXPECT_FALSE(store->HasKey("nul"));
}

// Reading a key as the other type gives the caller's default and a warning, never a conversion:
// "Music" holds the int 1, yet GetFloat returns 0.25 and not 1.0. The last two checks show that
// the mismatched reads left the stored values alone.
TEST_F(SqliteStoreTest, TypeIsRecordedPerKeyAcrossReopen) {
    {
        auto store = OpenStore();
        store->SetInt("Music", 1);
        store->SetFloat("TotalScore", 300.0f);
    }
    auto store = OpenStore();
    // Drops anything logged while opening, so the warnings found below come from the two reads.
    log_.Clear();
    EXPECT_EQ(store->GetFloat("Music", 0.25f), 0.25f);
    EXPECT_EQ(store->GetInt("TotalScore", 7), 7);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"Music\""));
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"TotalScore\""));
    EXPECT_EQ(store->GetInt("Music"), 1);
    EXPECT_EQ(store->GetFloat("TotalScore"), 300.0f);
}

TEST_F(SqliteStoreTest, OverwritesAndClearArePersisted) {
    {
        auto store = OpenStore();
        store->SetInt("Difficulty", 1);
        store->SetInt("Difficulty", 2);
        store->SetInt("Gernades", 1);
        // Writing the same key with another type replaces both value and type, so after reopening
        // it reads as a float.
        store->SetFloat("Gernades", 0.5f);
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->GetInt("Difficulty"), 2);
        EXPECT_EQ(store->GetFloat("Gernades"), 0.5f);
        store->Clear();
    }
    auto store = OpenStore();
    EXPECT_TRUE(store->Entries().empty());
}

TEST_F(SqliteStoreTest, FileIsAWalDatabaseWithOneTypedTable) {
    auto store = OpenStore();
    store->SetInt("LevelNumber", 4);
    store->SetFloat("TotalScore", 2.5f);
    // The second connection below sees just what has been committed, so the writes must be flushed
    // first.
    store->Flush();

    sqlite3* raw = nullptr;
    // Opens the file behind the store's back while the store is still open. WAL mode lets a reader
    // work beside the writer.
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    SqliteDb db(raw);
    // Returns one string per row with columns joined by "|", so 4 stored under LevelNumber reads
    // "LevelNumber|1|integer". A failing statement yields no rows, which then fails the
    // comparison.
    auto query = [&](const char* sql) {
        std::vector<std::string> rows;
        sqlite3_exec(
            db.get(), sql,
            [](void* out, int n, char** values, char**) {
                std::string row;
                for (int i = 0; i < n; ++i) {
                    row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                }
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
        return rows;
    };
    EXPECT_EQ(query("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(query("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"),
              std::vector<std::string>{"1"});
    // The type column holds 1 for an int and 2 for a float, and typeof shows that the value itself
    // is stored as a number and not as text. Changing these codes would make existing saves
    // unreadable.
    EXPECT_EQ(query("SELECT key, type, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"LevelNumber|1|integer", "TotalScore|2|real"}));
}

// The child writes, flushes, then dies without closing anything: what the flush covered must
// be on disk.
TEST_F(SqliteStoreTest, FlushedValueSurvivesAKilledProcess) {
    // No store is open in the parent at this point, which matters because an SQLite connection
    // must not be carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = SqliteStore::Open(dir_.Path());
        if (!opened.store) {
            // _exit skips destructors and exit handlers, so the child can't run the parent's test
            // cleanup, such as that of dir_. Status 3 means the open failed, and 4 below that the
            // kill did not end the process.
            _exit(3);
        }
        opened.store->SetInt("LevelNumber", 12);
        opened.store->SetFloat("TotalScore", 4321.25f);
        opened.store->Flush();
        // SIGKILL can't be caught, so no destructor gets a chance to save anything after the
        // flush.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Proves that the child reached the kill. If it left through _exit instead, the message shows
    // which way.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);

    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("LevelNumber"), 12);
    EXPECT_EQ(store->GetFloat("TotalScore"), 4321.25f);
}

// A killed transaction leaves the file as it was; a finished one is there whole.
TEST_F(SqliteStoreTest, ATransactionKilledBeforeItEndsLeavesNoneOfItsWrites) {
    {
        auto store = OpenStore();
        // Closing this store saves 5000 as the state that the killed transaction must leave in
        // place.
        store->SetFloat("TotalScore", 5000.0f);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = SqliteStore::Open(dir_.Path());
        if (!opened.store) {
            _exit(3);
        }
        opened.store->Transaction([&] {
            opened.store->SetFloat("TotalScore", 1000.0f);
            // Frames that end and a flush inside the action never save half of it.
            opened.store->EndFrame();
            opened.store->Flush();
            // Written after the flush, so the transaction has changes on both sides of it when the
            // process dies.
            opened.store->SetInt("Weapon_3", 1);
            raise(SIGKILL);
        });
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);
    {
        auto store = OpenStore();
        // Seeing 1000 here would mean that the flush inside the transaction had committed the
        // first half.
        EXPECT_EQ(store->GetFloat("TotalScore"), 5000.0f);
        EXPECT_FALSE(store->HasKey("Weapon_3"));
        // The same writes, this time allowed to finish, must both be there after the next open.
        store->Transaction([&] {
            store->SetFloat("TotalScore", 1000.0f);
            store->SetInt("Weapon_3", 1);
        });
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetFloat("TotalScore"), 1000.0f);
    EXPECT_EQ(store->GetInt("Weapon_3"), 1);
}

// One way to damage a store. `make` runs before the store under test is opened and must leave no
// store open itself, or that open would be refused.
struct DamagedFile {
    const char* name;
    void (*make)(const fs::path& dataDir);
};

void WriteGarbageWithJournal(const fs::path& dataDir) {
    std::string garbage(8192, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        // A fixed pattern, so runs are repeatable: the bytes start 7, 138, 18. An SQLite file
        // starts with "SQLite format 3", so this can't be taken for one.
        garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    WriteFile(dataDir / "prefs.db", garbage);
    WriteFile(dataDir / "prefs.db-wal", garbage.substr(0, 1000));
}

void WriteText(const fs::path& dataDir) {
    WriteFile(dataDir / "prefs.db", "TotalScore=5000\nLevelNumber=3\n");
}

// A real store whose table pages were overwritten: the header still says SQLite.
void DamageTablePages(const fs::path& dataDir) {
    {
        // The store is closed at the end of this scope. That releases the directory and, as the
        // last connection to close, moves the WAL's content into prefs.db, where the damage below
        // can reach it.
        auto opened = SqliteStore::Open(dataDir);
        ASSERT_NE(opened.store, nullptr);
        for (int i = 0; i < 400; ++i) {
            opened.store->SetInt("Weapon_" + std::to_string(i), i);
        }
    }
    std::string bytes = ReadFile(dataDir / "prefs.db");
    // The fill below runs up to byte 12288, so the file must be longer than that. The 400 keys
    // above are there to make it so.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Leaves the first 4096 bytes alone, with the header and the schema, and overwrites the next
    // 8192. Checking the header is therefore not enough to notice the damage.
    std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xab');
    WriteFile(dataDir / "prefs.db", bytes);
}

// Some other program's SQLite file that happens to carry our name.
void WriteForeignDatabase(const fs::path& dataDir) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &raw), SQLITE_OK);
    SqliteDb db(raw);
    // A healthy database whose prefs table has other columns, so nothing but a look at the schema
    // can tell that it isn't a store.
    ASSERT_EQ(sqlite3_exec(db.get(), "CREATE TABLE prefs (name TEXT, blob BLOB)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
}

class DamagedStoreTest : public SqliteStoreTest,
                         public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndTheStoreStartsEmpty) {
    GetParam().make(dir_.Path());
    // Copied before the open, since the test compares the bytes moved aside with these.
    std::string original = ReadFile(File());
    bool hadJournal = fs::exists(dir_ / "prefs.db-wal");
    std::string originalJournal = hadJournal ? ReadFile(dir_ / "prefs.db-wal") : "";
    log_.Clear();

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());

    std::vector<fs::path> aside = AsideFiles();
    ASSERT_FALSE(aside.empty());
    // The first name in sorted order is the database itself. Whatever else was moved must share
    // that name plus SQLite's own suffix, so the set still opens as one database.
    const std::string moved = aside[0].string();
    for (const fs::path& file : aside) {
        EXPECT_TRUE(file == moved || file == moved + "-wal" || file == moved + "-shm") << file;
    }
    EXPECT_EQ(ReadFile(moved), original);
    if (hadJournal) {
        EXPECT_EQ(ReadFile(moved + "-wal"), originalJournal);
    }
    EXPECT_TRUE(log_.Contains(LogLevel::Error, File().string()));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, moved));

    store->SetInt("LevelNumber", 2);
    // The old store must be destroyed first. In `store = OpenStore()` the right side runs before
    // the assignment, so the open would be refused while the old store still held the directory.
    store.reset();
    store = OpenStore();
    EXPECT_EQ(store->GetInt("LevelNumber"), 2);
    EXPECT_EQ(AsideFiles().size(), aside.size()) << "the fresh file must not be moved again";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamagedFile{"GarbageWithJournal",
                                                       WriteGarbageWithJournal},
                                           DamagedFile{"TextFile", WriteText},
                                           DamagedFile{"DamagedTablePages", DamageTablePages},
                                           DamagedFile{"ForeignDatabase", WriteForeignDatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, EmptyFileIsANewStoreNotADamagedOne) {
    // SQLite treats a file of zero bytes as an empty database, so nothing is lost by using it in
    // place.
    WriteFile(File(), "");
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_FALSE(log_.Contains(LogLevel::Error, "corrupt"));
}

// Links planted in the data dir are never written through, and the save is private.
TEST_F(SqliteStoreTest, LinksAtTheLockAreReplacedAndTheSaveIsPrivate) {
    const fs::path victim = dir_ / "elsewhere.txt";
    WriteFile(victim, "keep me");
    fs::create_symlink(victim, dir_ / InstanceLock::kFileName);
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("LevelNumber", 2);
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir_ / InstanceLock::kFileName));
    // Checked while the store is still open, because SQLite deletes the `-wal` file when the last
    // connection closes normally. The mask drops bits outside the usual owner, group and other
    // permissions.
    for (const char* name : {"prefs.db", "prefs.db-wal", InstanceLock::kFileName}) {
        EXPECT_EQ(fs::status(dir_ / name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
}

// A directory or FIFO at the lock cannot be a lock anyone holds: it goes aside.
TEST_F(SqliteStoreTest, AStrangeEntryAtTheLockIsMovedAside) {
    // The directory is not empty, so a plain remove would fail on it; moving it out of the way
    // works whatever it holds.
    fs::create_directories(dir_ / InstanceLock::kFileName / "inside");
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(fs::is_regular_file(dir_ / InstanceLock::kFileName));
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "was not a regular file"));
}

TEST_F(SqliteStoreTest, MissingOrUnusableDataDirFailsOpenWithAnError) {
    WriteFile(dir_ / "plain-file", "x");
    // Open does not create the directory: a missing one is an error, just like a path that runs
    // through a regular file. In both cases the message must name the path.
    for (const fs::path& bad : {dir_ / "missing", dir_ / "plain-file" / "sub"}) {
        auto opened = SqliteStore::Open(bad);
        EXPECT_EQ(opened.store, nullptr) << bad;
        EXPECT_NE(opened.error.find(bad.string()), std::string::npos) << opened.error;
    }
}

TEST_F(SqliteStoreTest, SecondInstanceIsRefusedUntilTheFirstCloses) {
    auto first = OpenStore();
    first->SetInt("LevelNumber", 8);

    auto second = SqliteStore::Open(dir_.Path());
    EXPECT_EQ(second.store, nullptr);
    EXPECT_NE(second.error.find("another Field Ops instance is using " + dir_.Path().string()),
              std::string::npos)
        << second.error;
    first->SetInt("LevelNumber", 9);  // the refused open must not disturb the first
    EXPECT_EQ(first->GetInt("LevelNumber"), 9);

    first.reset();
    auto third = OpenStore();
    ASSERT_NE(third, nullptr);
    // 9 was written after the refused open, so the first store was still able to save.
    EXPECT_EQ(third->GetInt("LevelNumber"), 9);
}

// A process killed inside a write that spilled to the file leaves a hot rollback journal: the
// next start rolls it back (a read-only look cannot) and opens with what was committed.
TEST_F(SqliteStoreTest, AWriteInterruptedByAKillIsRolledBackAtTheNextStart) {
    auto exec = [](sqlite3* db, const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
        SqliteDb db(raw);
        // Built through plain SQLite, which uses a rollback journal by default, so an interrupted
        // write leaves `prefs.db-journal` and no `-wal` file. The columns and type code 1 match
        // the store's own table, so the file counts as a real store.
        ASSERT_TRUE(exec(db.get(),
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                         "NULL, value); INSERT INTO prefs VALUES ('Coins', 1, 5)"));
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* raw = nullptr;
        sqlite3_open(File().c_str(), &raw);
        // A cache of one page forces SQLite to write changed pages to the file before the commit.
        // To do that it must first save the old pages in the journal, which is the state this test
        // needs.
        exec(raw, "PRAGMA cache_size = 1; BEGIN");
        for (int i = 0; i < 3000; ++i) {
            const std::string insert =
                "INSERT INTO prefs VALUES ('Spill_" + std::to_string(i) + "', 1, 1)";
            exec(raw, insert.c_str());
        }
        // Leaving without sqlite3_close means that nobody rolls the transaction back and the
        // journal stays behind.
        _exit(0);  // dies inside the transaction
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Without a journal there would be nothing to roll back and the checks below would pass for
    // the wrong reason.
    ASSERT_TRUE(fs::exists(dir_ / "prefs.db-journal")) << "the write should have spilled";
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_FALSE(store->HasKey("Spill_0"));
    // An interrupted write is repairable, so the file must not be treated as damaged and replaced
    // by an empty one.
    EXPECT_TRUE(AsideFiles().empty());
}

// The real case: another process holds the dir; its death releases it.
TEST_F(SqliteStoreTest, InstanceInAnotherProcessIsRefusedUntilItDies) {
    // The pipe tells the parent when the child has finished opening; trying earlier could let the
    // parent take the directory first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto opened = SqliteStore::Open(dir_.Path());
        char byte = opened.store ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
        pause();  // held until the parent kills it
        _exit(0);
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies before it
    // reports, instead of blocking forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, 'y');

    auto refused = SqliteStore::Open(dir_.Path());
    EXPECT_EQ(refused.store, nullptr);
    EXPECT_NE(refused.error.find("another Field Ops instance is using"), std::string::npos)
        << refused.error;
    // The message includes the process id of the holder, so the player can find the running game.
    EXPECT_NE(refused.error.find(std::to_string(child)), std::string::npos) << refused.error;

    kill(child, SIGKILL);
    int status = 0;
    // kill returns before the process is necessarily gone. Waiting for it makes sure that its hold
    // on the directory has ended before the next open.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child had no chance to clean up, so a lock file left on disk must not by itself count as
    // being in use.
    EXPECT_NE(OpenStore(), nullptr);
}

}  // namespace
}  // namespace fo
