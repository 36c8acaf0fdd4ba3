// A session that does nothing but write the store, for the crash harness: it opens the data
// dir's store, then writes a stream of values and tells, on stdout, which write it starts and
// which ones are on disk. The harness kills it at random points and checks the acknowledged
// writes survived.
//
//   store_writer DATA_DIR RUN WRITES
//
// Each line is flushed before the next write starts, so an "ack" the harness has read is a
// write the store reported done. Values are unique per run and write, so the harness can tell
// which write a value on disk came from.

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Few keys, many writes: most writes overwrite a row, as the game's saves do.
constexpr int kKeyCount = 24;

std::string KeyFor(int write) {
    return "Raw_" + std::to_string(write % kKeyCount);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: store_writer DATA_DIR RUN WRITES\n");
        return 2;
    }
    const long run = std::strtol(argv[2], nullptr, 10);
    const int writes = static_cast<int>(std::strtol(argv[3], nullptr, 10));
    fo::Log::SetStderr(true);
    auto opened = fo::SqliteStore::Open(argv[1]);
    if (!opened.store) {
        std::fprintf(stdout, "open-failed %s\n", opened.error.c_str());
        return 2;
    }
    std::fprintf(stdout, "opened\n");
    std::fflush(stdout);
    for (int write = 0; write < writes; ++write) {
        const std::string key = KeyFor(write);
        const bool asFloat = write % 3 == 2;
        // Whole numbers up to 2^24 are exact as floats, so both kinds compare exactly.
        const long value = (run % 500) * 20000 + write;
        std::fprintf(stdout, "begin %s %s %ld\n", key.c_str(), asFloat ? "float" : "int", value);
        std::fflush(stdout);
        if (asFloat) {
            opened.store->SetFloat(key, static_cast<float>(value));
        } else {
            opened.store->SetInt(key, static_cast<std::int32_t>(value));
        }
        std::fprintf(stdout, "ack %s %s %ld\n", key.c_str(), asFloat ? "float" : "int", value);
        std::fflush(stdout);
    }
    std::fprintf(stdout, "done\n");
    return 0;
}
