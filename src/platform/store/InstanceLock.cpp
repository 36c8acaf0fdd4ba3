/*
 * Holds a data directory for one process through an exclusive flock on a file inside it. The open
 * descriptor is the lock, so the object that owns it can be moved but not copied, and closing it
 * lets the next instance in. The pid in the file only serves the refusal message; the lock file
 * itself stays on disk after release.
 */
#include "platform/store/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace fo {
namespace {

// The holder's pid, written into the lock file, makes the refusal message actionable.
void WritePid(int fd) {
    std::string pid = fmt::format("{}\n", static_cast<long>(getpid()));
    // Truncating first keeps the tail of a longer old pid from surviving: "123" written over
    // "45678" would leave a stray "8" line. A failure is ignored, because the lock holds without
    // the pid.
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
}

std::string ReadPid(int fd) {
    char buffer[32] = {};
    ssize_t n = pread(fd, buffer, sizeof(buffer) - 1, 0);
    std::string_view text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

}  // namespace

InstanceLockResult InstanceLock::Acquire(const std::filesystem::path& dataDir) {
    std::filesystem::path file = dataDir / kFileName;
    // Opened without O_TRUNC, since the lock is not held yet and truncating would wipe the
    // holder's pid. O_CLOEXEC keeps a program started by the game from inheriting the descriptor
    // and prolonging the lock.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {std::nullopt,
                fmt::format("cannot open the lock file {}: {}", file.string(), strerror(errno))};
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before ReadPid and close can change errno. EWOULDBLOCK means somebody else holds
        // the lock; other values are real failures and get their own message.
        int err = errno;
        std::string holder = err == EWOULDBLOCK ? ReadPid(fd) : std::string();
        close(fd);
        if (err != EWOULDBLOCK) {
            return {std::nullopt, fmt::format("cannot lock {}: {}", file.string(), strerror(err))};
        }
        std::string who = holder.empty() ? std::string() : fmt::format(" (pid {})", holder);
        return {std::nullopt,
                fmt::format("another Field Ops instance is using {}{}", dataDir.string(), who)};
    }
    WritePid(fd);
    return {InstanceLock(fd), {}};
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    // Without this check a self-move would close the lock it is meant to keep.
    if (this != &other) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        close(fd_);  // closing the last descriptor releases the flock
    }
}

}  // namespace fo
