#pragma once
// Every file the game reads is one it can hold: a regular file of bounded size. A directory,
// a FIFO, a device (a link to /dev/zero) or a file of gigabytes at a path the game expects a
// small file at is refused with an error naming the path, instead of a crash, a hang or all
// memory gone.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fo {

// Files in the data dir are the game's own: a symbolic link there is refused, never followed.
// Content and scripts may be links (a dev checkout, a test's fixture).
enum class LinkPolicy { Follow, Refuse };

struct RegularFileRead {
    std::string bytes;
    bool missing = false;  // nothing at the path; `error` says so too
    std::string error;     // "PATH: why", empty when `bytes` holds the whole file
};

// Opens without blocking (a FIFO is refused, not waited on) and reads at most `maxBytes`.
RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes,
                                LinkPolicy links);

// What is wrong with the entry at `file` without reading it or following a link: empty when
// it is missing or a regular file of at most `maxBytes`.
std::string RegularFileProblem(const std::filesystem::path& file, std::uint64_t maxBytes);

// Writes `bytes` to `file` whole or not at all, private to the player (0600): into
// "<file>.partial", created afresh (O_EXCL, never through a link: a stale one or a link
// planted there is removed first, not written through), synced, then renamed over `file`.
// Returns the problem, empty on success.
std::string ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace fo
