#pragma once
// A store file SQLite cannot use is moved aside, never deleted: the player's progress may
// still be recoverable by hand, and the game can start again with an empty store.

#include <ctime>
#include <filesystem>
#include <string>

namespace fo {

struct MoveAsideResult {
    std::filesystem::path aside;  // where the file went; empty on error
    std::string error;            // empty on success
};

// Renames `file` (and its -wal / -shm companions when present) to
// `<file>.corrupt-YYYYMMDD-HHMMSS` in local time of `now`, adding "-2", "-3", ... when that
// name is taken. The companions keep their suffix after the new name so they stay paired.
MoveAsideResult MoveCorruptFileAside(const std::filesystem::path& file, std::time_t now);

}  // namespace fo
