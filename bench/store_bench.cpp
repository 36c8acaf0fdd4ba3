// Cost of the persistent store's two paths: a write-through Set (one durable SQLite commit)
// and a cached Get (no disk access at all). The write runs beside a bare SQLite upsert with
// the same journal and sync settings, so the store's own overhead reads off one run.

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A fresh data dir per benchmark run, removed afterwards.
class BenchDataDir {
public:
    BenchDataDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fieldops-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_SqliteSetIntWriteThrough(benchmark::State& state) {
    BenchDataDir dir;
    fo::LogCapture quiet;
    auto opened = fo::SqliteStore::Open(dir.Path());
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        opened.store->SetInt("TotalSpinTurns", ++value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetIntWriteThrough)->Unit(benchmark::kMicrosecond);

// The floor the store's write cannot beat: one prepared upsert in WAL mode with a full sync.
void BM_RawSqliteWalUpsert(benchmark::State& state) {
    BenchDataDir dir;
    sqlite3* db = nullptr;
    if (sqlite3_open((dir.Path() / "raw.db").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                 "NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT "
                       "(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    std::int32_t value = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, "TotalSpinTurns", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, ++value);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError("upsert failed");
            break;
        }
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteWalUpsert)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetIntCached(benchmark::State& state) {
    BenchDataDir dir;
    fo::LogCapture quiet;
    auto opened = fo::SqliteStore::Open(dir.Path());
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    // A store about the size of the game's: the level, weapon and settings keys.
    for (int i = 0; i < 64; ++i) {
        opened.store->SetInt("Weapon_" + std::to_string(i), i);
    }
    opened.store->SetInt("LevelNumber", 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(opened.store->GetInt("LevelNumber"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteGetIntCached);

}  // namespace
