// Kills the process at a chosen sync of the store's files. The crash harness preloads it into
// the game (LD_PRELOAD) to stop a player action at each of its commits in turn: a commit's
// sync is the moment it becomes durable, so "killed at the N-th sync" walks every boundary an
// action has. Without FIELDOPS_KILL_AT_SYNC it only counts.
//
//   FIELDOPS_SYNC_COUNT_FILE  the syncs so far are written here after each one
//   FIELDOPS_SYNC_MARKS       1: a line "sync N" goes to stdout after each one, between the
//                             game's own (line-buffered) output lines, so the harness can tell
//                             which script line made which sync
//   FIELDOPS_KILL_AT_SYNC     N: act at the N-th sync of prefs.db or its journal (from 1)
//   FIELDOPS_KILL_WHEN        before | after | after:MICROSECONDS (a kill that lands that long
//                             after the sync, wherever the game then is)
//
// Plain C calls only, and no sanitizer: it runs inside libc's sync calls of any process.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using SyncCall = int (*)(int);

enum class When { Before, After, Later };

struct Settings {
    long killAt = -1;
    When when = When::After;
    long delayMicros = 0;
    int countFd = -1;
    bool marks = false;
};

const Settings& Config() {
    static const Settings kSettings = [] {
        Settings s;
        if (const char* at = std::getenv("FIELDOPS_KILL_AT_SYNC")) {
            s.killAt = std::strtol(at, nullptr, 10);
        }
        if (const char* when = std::getenv("FIELDOPS_KILL_WHEN")) {
            if (std::strcmp(when, "before") == 0) {
                s.when = When::Before;
            } else if (std::strncmp(when, "after:", 6) == 0) {
                s.when = When::Later;
                s.delayMicros = std::strtol(when + 6, nullptr, 10);
            }
        }
        if (const char* marks = std::getenv("FIELDOPS_SYNC_MARKS")) {
            s.marks = std::strcmp(marks, "1") == 0;
        }
        if (const char* path = std::getenv("FIELDOPS_SYNC_COUNT_FILE")) {
            s.countFd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        }
        return s;
    }();
    return kSettings;
}

std::atomic<long> gSyncs{0};

bool IsStoreFile(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) {
        return false;
    }
    target[length] = '\0';
    return std::strstr(target, "prefs.db") != nullptr;
}

void WriteCount(long count) {
    const Settings& config = Config();
    char text[32];
    if (config.countFd >= 0) {
        const int length = std::snprintf(text, sizeof text, "%020ld\n", count);
        if (pwrite(config.countFd, text, static_cast<std::size_t>(length), 0) != length) {
            std::fprintf(stderr, "sync killer: could not write the sync count\n");
        }
    }
    if (config.marks) {
        const int length = std::snprintf(text, sizeof text, "sync %ld\n", count);
        if (write(STDOUT_FILENO, text, static_cast<std::size_t>(length)) != length) {
            std::fprintf(stderr, "sync killer: could not write the sync mark\n");
        }
    }
}

void* KillLater(void* micros) {
    usleep(static_cast<useconds_t>(reinterpret_cast<long>(micros)));
    raise(SIGKILL);
    return nullptr;
}

int Sync(SyncCall real, int fd) {
    if (!IsStoreFile(fd)) {
        return real(fd);
    }
    const Settings& config = Config();
    const long count = ++gSyncs;
    const bool chosen = count == config.killAt;
    if (chosen && config.when == When::Before) {
        raise(SIGKILL);
    }
    const int result = real(fd);
    WriteCount(count);
    if (chosen && config.when == When::After) {
        raise(SIGKILL);
    }
    if (chosen && config.when == When::Later) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, KillLater,
                           reinterpret_cast<void*>(config.delayMicros)) != 0) {
            raise(SIGKILL);
        }
        pthread_detach(thread);
    }
    return result;
}

SyncCall Real(const char* name) {
    return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const SyncCall kReal = Real("fsync");
    return Sync(kReal, fd);
}

extern "C" int fdatasync(int fd) {
    static const SyncCall kReal = Real("fdatasync");
    return Sync(kReal, fd);
}
