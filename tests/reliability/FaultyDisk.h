#pragma once
// A disk that fills up or turns read-only on command and counts what reaches the platter: an SQLite
// file layer over the real one, installed as the default while it lives, that fails writes to the
// database and its journal the way a full or read-only file system does. Running as root ignores
// file modes and no small file system is at hand in CI, so this is how a test gets a disk that says
// no.

#include <sqlite3.h>

#include <atomic>

namespace fo::testing {

enum class DiskFault { None, Full, ReadOnly };

class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void Set(DiskFault fault) { fault_.store(fault); }
    int FailedWrites() const { return failedWrites_.load(); }
    // Syncs of the database and its journal: what a power cut cannot take back.
    int Syncs() const { return syncs_.load(); }
    void CountSync() { ++syncs_; }

    // Internal to the file layer.
    static FaultyDisk* active;
    int FaultCode();

private:
    sqlite3_vfs vfs_{};
    std::atomic<DiskFault> fault_{DiskFault::None};
    std::atomic<int> failedWrites_{0};
    std::atomic<int> syncs_{0};
};

}  // namespace fo::testing
