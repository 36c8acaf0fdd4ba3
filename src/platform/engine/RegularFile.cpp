/*
 * Reads, inspects and replaces whole files through POSIX calls, handing problems back as text that
 * callers test for emptiness. Reading and inspecting share one judgement of file type and size,
 * applied to an open descriptor in the first case and to the bare path in the second. Replacing
 * fills a neighbouring file first and renames it over the target as the last step.
 */
#include "platform/engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fo {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    // Only the lstat in RegularFileProblem can get here: fstat on an opened file describes the
    // link's target.
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    return "not a plain file";
}

// Type is tested before size, since st_size is a meaningful byte count only for regular files. The
// limit is inclusive: with maxBytes 100, a 100-byte file passes and a 101-byte one is refused.
std::string ProblemWith(const std::filesystem::path& file, const struct stat& info,
                        std::uint64_t maxBytes) {
    if (!S_ISREG(info.st_mode)) {
        return fmt::format("{}: is {}, not a regular file", file.string(), KindOf(info.st_mode));
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return fmt::format("{}: is too large ({} bytes; at most {})", file.string(),
                           static_cast<long long>(info.st_size), maxBytes);
    }
    return {};
}

// Sole owner of a descriptor, closing it on every return path. A negative value from a failed open
// is held but not closed; a copy would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes,
                                LinkPolicy links) {
    RegularFileRead read;
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == LinkPolicy::Refuse ? O_NOFOLLOW : 0);
    Descriptor fd(open(file.c_str(), flags));
    if (fd.Get() < 0) {
        // Copied at once, because the formatting and path calls below may change errno.
        const int err = errno;
        read.missing = err == ENOENT;
        read.error = read.missing ? fmt::format("{}: cannot open (missing file?)", file.string())
                     : err == ELOOP && links == LinkPolicy::Refuse
                         ? fmt::format("{}: is a symbolic link, not a regular file", file.string())
                         : fmt::format("{}: cannot open: {}", file.string(), std::strerror(err));
        return read;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the file judged is the one read even if the path is
    // replaced meanwhile.
    if (fstat(fd.Get(), &info) != 0) {
        read.error = fmt::format("{}: cannot read: {}", file.string(), std::strerror(errno));
        return read;
    }
    if (std::string problem = ProblemWith(file, info, maxBytes); !problem.empty()) {
        read.error = std::move(problem);
        return read;
    }
    // The size is re-checked while reading: the file may grow after fstat.
    read.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    while (got < read.bytes.size()) {
        const ssize_t n = ::read(fd.Get(), read.bytes.data() + got, read.bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            read.error = fmt::format("{}: cannot read: {}", file.string(), std::strerror(errno));
            read.bytes.clear();
            return read;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
        if (got > maxBytes) {
            read.error = fmt::format("{}: is too large (grew past {} bytes while read)",
                                     file.string(), maxBytes);
            read.bytes.clear();
            return read;
        }
        // Full but within the limit, so the file grew: 11 bytes become 22, capped at maxBytes + 1
        // so that one byte too many can still be detected.
        if (got == read.bytes.size()) {
            read.bytes.resize(std::min<std::uint64_t>(maxBytes + 1, read.bytes.size() * 2));
        }
    }
    // Drops the unused tail; a file that shrank after fstat simply yields fewer bytes.
    read.bytes.resize(got);
    return read;
}

std::string RegularFileProblem(const std::filesystem::path& file, std::uint64_t maxBytes) {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) {
        return errno == ENOENT
                   ? std::string()
                   : fmt::format("{}: cannot inspect: {}", file.string(), std::strerror(errno));
    }
    return ProblemWith(file, info, maxBytes);
}

std::string ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path partial = file;
    // Appends to the name itself, so the partial file shares the target's directory and the rename
    // stays within one filesystem.
    partial += ".partial";
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int raw = open(partial.c_str(), kFlags, 0600);
    // One retry only; if the unlink fails, its errno is what gets reported.
    if (raw < 0 && errno == EEXIST && unlink(partial.c_str()) == 0) {
        raw = open(partial.c_str(), kFlags, 0600);
    }
    if (raw < 0) {
        return fmt::format("{} could not be created: {}", partial.string(), std::strerror(errno));
    }
    bool written = true;
    {
        Descriptor fd(raw);
        std::size_t done = 0;
        while (written && done < bytes.size()) {
            const ssize_t n = write(fd.Get(), bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A short write advances done and loops again; zero or an error ends the loop. Empty
            // input skips it and still produces an empty file.
            written = n > 0;
            done += written ? static_cast<std::size_t>(n) : 0;
        }
        // Data must reach the disk before the rename, or a crash could leave the final name on
        // incomplete contents.
        written = written && fsync(fd.Get()) == 0;
    }
    if (!written) {
        const int err = errno;
        unlink(partial.c_str());
        return fmt::format("{} could not be written: {}", partial.string(), std::strerror(err));
    }
    if (rename(partial.c_str(), file.c_str()) != 0) {
        const int err = errno;
        unlink(partial.c_str());
        return fmt::format("{} could not be moved into place: {}", partial.string(),
                           std::strerror(err));
    }
    return {};
}

}  // namespace fo
