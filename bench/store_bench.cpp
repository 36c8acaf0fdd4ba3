// Cost of the persistent store's two paths: a write-through Set (one durable SQLite commit)
// and a cached Get (no disk access at all).

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"

#include <benchmark/benchmark.h>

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
