/*
 * Wraps SQLite's default file layer in one that can refuse writes and count syncs. The constructor
 * looks up the real layer and registers its own as the default, so databases opened afterwards go
 * through Open, which places a small header before the real file's state and hands SQLite the
 * forwarding method table. Writes and truncates ask the active FaultyDisk for a fault code first
 * and reach the real file only if there is none; the other calls pass straight through. The file
 * functions find their disk through the static active pointer, so one instance may live at a time,
 * and it must outlive the connections opened under it.
 */
#include "reliability/FaultyDisk.h"

#include <gtest/gtest.h>

namespace fo::testing {
namespace {

// The real file sits right after ours in the block SQLite allocates.
struct FaultyFile {
    sqlite3_file base;
    bool faulty;  // the database or its journal, not the shared-memory index
};

// Stepping one whole FaultyFile past the start lands on the real file's state; szOsFile in the
// constructor reserves the room for both.
sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<FaultyFile*>(file) + 1);
}

sqlite3_vfs* gReal = nullptr;

// Each call that meets a fault also raises the failed-write count, so ask once per operation.
int FaultFor(sqlite3_file* file) {
    auto* own = reinterpret_cast<FaultyFile*>(file);
    return own->faulty && FaultyDisk::active ? FaultyDisk::active->FaultCode() : SQLITE_OK;
}

// A null method table means the real layer has nothing open, so there is nothing to close.
int Close(sqlite3_file* f) {
    return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // SQLITE_OK is 0, so the branch is taken only for a fault, and the real file then stays
    // untouched.
    if (int rc = FaultFor(f)) {
        return rc;
    }
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int rc = FaultFor(f)) {
        return rc;
    }
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // Syncs still go through while a fault is set; only writes and truncates are refused.
    if (reinterpret_cast<FaultyFile*>(f)->faulty && FaultyDisk::active) {
        FaultyDisk::active->CountSync();
    }
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Memory-mapped reads would bypass the layer's view of the file; the store does not use them.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* own = reinterpret_cast<FaultyFile*>(file);
    // Cleared first because SQLite calls xClose after a failed open whenever this pointer is set.
    own->base.pMethods = nullptr;
    own->faulty = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    int rc = gReal->xOpen(gReal, name, Real(file), flags, outFlags);
    // A real layer that failed but left its methods set still expects a close, so ours are set too
    // and Close can forward it.
    if (rc == SQLITE_OK || Real(file)->pMethods) {
        own->base.pMethods = &kMethods;
    }
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return gReal->xDelete(gReal, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gReal->xFullPathname(gReal, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return gReal->xRandomness(gReal, size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return gReal->xSleep(gReal, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return gReal->xCurrentTime(gReal, out);
}
int LastError(sqlite3_vfs*, int size, char* out) {
    return gReal->xGetLastError ? gReal->xGetLastError(gReal, size, out) : 0;
}

}  // namespace

FaultyDisk* FaultyDisk::active = nullptr;

FaultyDisk::FaultyDisk() {
    // Must come before the registration below: afterwards the default would be this layer, and
    // each forwarded call would call itself.
    gReal = sqlite3_vfs_find(nullptr);
    vfs_.iVersion = 1;
    // SQLite allocates this many bytes per file: our header plus whatever the real layer needs.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultyFile)) + gReal->szOsFile;
    vfs_.mxPathname = gReal->mxPathname;
    vfs_.zName = "fieldops-faulty-disk";
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = LastError;
    // Set before registering, so a file opened through the layer finds its disk.
    active = this;
    EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
}

// Close the stores first: SQLite keeps a pointer to vfs_ for each open connection, and vfs_ dies
// with this object.
FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(gReal, 1);
    active = nullptr;
}

int FaultyDisk::FaultCode() {
    switch (fault_.load()) {
        case DiskFault::None:
            return SQLITE_OK;
        case DiskFault::Full:
            ++failedWrites_;
            return SQLITE_FULL;
        case DiskFault::ReadOnly:
            ++failedWrites_;
            return SQLITE_IOERR_WRITE;
    }
    // Reached only by a value outside the enum, which counts as no fault.
    return SQLITE_OK;
}

}  // namespace fo::testing
