#include "platform/store/InstanceLock.h"

#include "platform/engine/Log.h"
#include "platform/store/CorruptStoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstring>
#include <ctime>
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

// Anything but a regular file at the lock's path (a directory, a FIFO) cannot be a lock an
// instance holds: it is moved aside, as a damaged save is, and a fresh lock made.
void MoveStrangeLockAside(const std::filesystem::path& file) {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        return;
    }
    MoveAsideResult moved = MoveCorruptFileAside(file, std::time(nullptr));
    if (moved.error.empty()) {
        Log::Warningf("the lock file {} was not a regular file; moved it to {}", file.string(),
                      moved.aside.string());
    }
}

// The lock file is written (the pid), so it is never opened through a link: a link there
// would truncate whatever it points at. Only a link, never the game's own file, is removed:
// no instance ever holds its lock through one.
int OpenLockFile(const std::filesystem::path& file) {
    MoveStrangeLockAside(file);
    constexpr int kFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(file.c_str(), kFlags, 0600);
    if (fd < 0 && errno == ELOOP && unlink(file.c_str()) == 0) {
        fd = open(file.c_str(), kFlags | O_EXCL, 0600);
    }
    return fd;
}

}  // namespace

InstanceLockResult InstanceLock::Acquire(const std::filesystem::path& dataDir) {
    std::filesystem::path file = dataDir / kFileName;
    int fd = OpenLockFile(file);
    if (fd < 0) {
        return {std::nullopt,
                fmt::format("cannot open the lock file {}: {}", file.string(), strerror(errno))};
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return {std::nullopt,
                fmt::format("the lock file {} is not a regular file; remove it", file.string())};
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
