#pragma once
// One running game per data dir: two instances writing the same store would silently
// overwrite each other's progress. The lock is an flock on "fieldops.lock" in the data dir,
// held while the object lives and released by the kernel if the process dies.

#include <filesystem>
#include <optional>
#include <string>

namespace fo {

struct InstanceLockResult;

class InstanceLock {
public:
    static constexpr const char* kFileName = "fieldops.lock";

    // Never blocks: a dir already locked fails at once with "another Field Ops instance is
    // using <dir>".
    static InstanceLockResult Acquire(const std::filesystem::path& dataDir);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

struct InstanceLockResult {
    std::optional<InstanceLock> lock;
    std::string error;  // set when lock is empty
};

}  // namespace fo
