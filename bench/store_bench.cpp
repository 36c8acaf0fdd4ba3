// Cost of the persistent store's two paths: a write-through Set (one durable SQLite commit)
// and a cached Get (no disk access at all). The write runs beside a bare SQLite upsert with
// the same journal and sync settings, interleaved, so the store's own overhead reads off one
// run rather than off two runs the disk treated differently.

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
class RawWalTable {
public:
    explicit RawWalTable(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            return;
        }
        sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type "
                     "INTEGER NOT NULL, value)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT "
                           "(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~RawWalTable() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    RawWalTable(const RawWalTable&) = delete;
    RawWalTable& operator=(const RawWalTable&) = delete;

    bool ok() const { return upsert_ != nullptr; }
    bool Upsert(std::int32_t value) {
        sqlite3_bind_text(upsert_, 1, "TotalSpinTurns", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 0);
        sqlite3_bind_int(upsert_, 3, value);
        const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return done;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_RawSqliteWalUpsert(benchmark::State& state) {
    BenchDataDir dir;
    RawWalTable raw(dir.Path() / "raw.db");
    if (!raw.ok()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        if (!raw.Upsert(++value)) {
            state.SkipWithError("upsert failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteWalUpsert)->Unit(benchmark::kMicrosecond);

// The store's write against the raw upsert, interleaved: each iteration times a burst of each
// on the same disk at the same moment (alternating which goes first), and the figure is the
// median of the pairs' ratios, so the disk's own ups and downs fall out of it.
void BM_StoreWriteVsRawInterleaved(benchmark::State& state) {
    constexpr int kBurst = 8;
    BenchDataDir dir;
    fo::LogCapture quiet;
    auto opened = fo::SqliteStore::Open(dir.Path());
    RawWalTable raw(dir.Path() / "raw.db");
    if (!opened.store || !raw.ok()) {
        state.SkipWithError("cannot open the databases");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    std::int32_t value = 0;
    bool storeFirst = true;
    for (auto _ : state) {
        auto timeStore = [&] {
            const auto start = Clock::now();
            for (int i = 0; i < kBurst; ++i) {
                opened.store->SetInt("TotalSpinTurns", ++value);
            }
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        auto timeRaw = [&] {
            const auto start = Clock::now();
            for (int i = 0; i < kBurst; ++i) {
                raw.Upsert(++value);
            }
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        double storeSeconds = 0, rawSeconds = 0;
        if (storeFirst) {
            storeSeconds = timeStore();
            rawSeconds = timeRaw();
        } else {
            rawSeconds = timeRaw();
            storeSeconds = timeStore();
        }
        storeFirst = !storeFirst;
        ratios.push_back(storeSeconds / rawSeconds);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["pairs"] = static_cast<double>(ratios.size());
    state.counters["median_ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}
BENCHMARK(BM_StoreWriteVsRawInterleaved)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
