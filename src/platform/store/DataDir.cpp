/*
 * Picks the directory for saves and makes it ready for use. ResolveDataDir only builds a path,
 * from the flag or the environment, and touches no disk; PrepareDataDir then creates that
 * directory, restricts it to its owner and finishes with a real write. Problems that should stop
 * the game come back as text, while a full disk during the probe or a failed permission change is
 * only logged.
 */
#include "platform/store/DataDir.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/engine/Log.h"

#include <fmt/format.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppDirName = "fieldops";

// A full disk is no reason to refuse to play: the store keeps the run's values and saves
// them once space returns. Anything else (no permission, a read-only mount) is.
bool DiskIsFull(int err) {
    return err == ENOSPC || err == EDQUOT;
}

std::optional<std::string> WriteProbe(const fs::path& dir) {
    // The pid keeps two processes probing the same directory from colliding on one name.
    fs::path probe = dir / fmt::format(".write-probe-{}", static_cast<long>(getpid()));
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A probe left by a killed process whose pid has come round again is removed, and creation is
    // tried once more. O_EXCL keeps an existing file from being opened in its place.
    if (fd < 0 && errno == EEXIST && unlink(probe.c_str()) == 0) {
        fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    // A write may succeed in memory only; fsync brings out errors that appear when the data
    // reaches the disk.
    const bool wrote = fd >= 0 && write(fd, "x", 1) == 1 && fsync(fd) == 0;
    // Saved now because close and unlink below may overwrite errno.
    const int err = wrote ? 0 : errno;
    if (fd >= 0) {
        close(fd);
        unlink(probe.c_str());
    }
    if (!wrote && DiskIsFull(err)) {
        Log::Warningf(
            "data dir {} is full: progress can't be saved until space is freed; playing on",
            dir.string());
        return std::nullopt;
    }
    if (!wrote) {
        return fmt::format("data dir {} is not writable: {}", dir.string(), strerror(err));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SystemEnv(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing gives an empty string, not nullopt, so ResolveDataDir tests for
    // both.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

DataDirChoice ResolveDataDir(const std::optional<std::string>& flag, const EnvLookup& env) {
    if (flag) {
        if (flag->empty()) {
            return {{}, "--data-dir was given an empty path"};
        }
        return {fs::path(*flag), {}};
    }
    // For example, a value of "saves" is relative, so the choice falls through to HOME.
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
        return {fs::path(*xdg) / kAppDirName, {}};
    }
    if (auto home = env("HOME"); home && !home->empty()) {
        return {fs::path(*home) / ".local" / "share" / kAppDirName, {}};
    }
    return {{}, "no data dir: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR"};
}

std::optional<std::string> PrepareDataDir(const fs::path& dir) {
    if (dir.empty()) {
        return "the data dir path is empty";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        return fmt::format("cannot create data dir {}: {}", dir.string(), ec.message());
    }
    if (!fs::is_directory(dir, ec)) {
        return fmt::format("data dir {} exists but is not a directory", dir.string());
    }
    // Saves are the player's alone, as in a phone's app sandbox.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    // Not fatal: the probe below still decides whether the directory can be used.
    if (ec) {
        Log::Warningf("data dir {} could not be made private: {}", dir.string(), ec.message());
    }
    return WriteProbe(dir);
}

}  // namespace fo
