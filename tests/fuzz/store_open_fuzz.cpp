// Fuzzes opening the save: any bytes as prefs.db. The store must open every time (a file it
// cannot use is set aside) and take a write afterwards.

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Writes the bytes as prefs.db, opens the store on them, stores a value, then opens the store
// again and expects to read that value back. Every input of a process uses the same directory,
// named after the process id so that parallel fuzzers stay apart, and it is emptied before and
// after each run.
const std::filesystem::path& CaseDir() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("fieldops-store-fuzz-" + std::to_string(getpid()));
        return path;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once per process, so logging is silenced on the first input only.
    static const bool quiet = [] {
        fo::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    const auto& dir = CaseDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the bytes are on disk before Open reads them.
        std::ofstream out(dir / "prefs.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto opened = fo::SqliteStore::Open(dir);
        if (!opened.store) {
            std::fprintf(stderr, "store did not open: %s\n", opened.error.c_str());
            std::abort();
        }
        // The first store is destroyed at the end of this block, so the value read below comes
        // from the file and not from a store still open.
        opened.store->SetInt("AfterFuzz", 1);
    }
    auto reopened = fo::SqliteStore::Open(dir);
    if (!reopened.store || reopened.store->GetInt("AfterFuzz") != 1) {
        std::fprintf(stderr, "the write after opening was lost\n");
        std::abort();
    }
    // Lets go of the database before its directory is deleted.
    reopened.store.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
