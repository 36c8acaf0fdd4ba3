/*
 * Renames a damaged database file and its journal companions to one unused name. The name is
 * chosen before anything moves; then the main file goes, then each companion that exists. The
 * first failure ends the work with its error text, and moves already made stay made.
 */
#include "platform/store/CorruptStoreFile.h"

#include <fmt/format.h>

#include <array>
#include <system_error>

namespace fo {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};
constexpr int kMaxCounter = 1000;

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    return fs::path(file.string() + suffix);
}

std::string Timestamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    // The text is 15 characters, so it fits the buffer with its terminator.
    std::strftime(buffer, sizeof(buffer), "%Y%m%d-%H%M%S", &local);
    return buffer;
}

bool NameIsFree(const fs::path& candidate) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link still counts as taken.
    if (fs::exists(fs::symlink_status(candidate, ec))) {
        return false;
    }
    // A leftover companion also makes the name taken, because a POSIX rename would silently
    // replace it.
    for (const char* companion : kCompanions) {
        if (fs::exists(fs::symlink_status(WithSuffix(candidate, companion), ec))) {
            return false;
        }
    }
    return true;
}

fs::path FreeAsideName(const fs::path& file, std::time_t now) {
    fs::path base = WithSuffix(file, ".corrupt-" + Timestamp(now));
    if (NameIsFree(base)) {
        return base;
    }
    // The bare name counts as the first, so a second move within the same second gets "-2".
    for (int counter = 2; counter <= kMaxCounter; ++counter) {
        fs::path candidate = WithSuffix(base, fmt::format("-{}", counter));
        if (NameIsFree(candidate)) {
            return candidate;
        }
    }
    return {};
}

}  // namespace

MoveAsideResult MoveCorruptFileAside(const fs::path& file, std::time_t now) {
    fs::path aside = FreeAsideName(file, now);
    if (aside.empty()) {
        return {{}, fmt::format("no free name to move {} aside", file.string())};
    }
    std::error_code ec;
    // Only a journal may be left (its database deleted by hand): that goes aside alone.
    const bool present = fs::exists(fs::symlink_status(file, ec));
    // With the file itself absent, a name that is not free means a companion exists, and the move
    // goes on for it.
    if (!present && NameIsFree(file)) {
        return {{}, fmt::format("cannot move {} aside: there is no such file", file.string())};
    }
    if (present) {
        fs::rename(file, aside, ec);
    }
    // When the file is absent, ec may still hold the lookup's not-found error, so it counts only
    // after a rename.
    if (present && ec) {
        return {
            {},
            fmt::format("cannot move {} to {}: {}", file.string(), aside.string(), ec.message())};
    }
    for (const char* companion : kCompanions) {
        fs::path from = WithSuffix(file, companion);
        if (!fs::exists(fs::symlink_status(from, ec))) {
            continue;
        }
        fs::path to = WithSuffix(aside, companion);
        fs::rename(from, to, ec);
        if (ec) {
            // A stale journal left next to a fresh database could be replayed into it.
            return {{},
                    fmt::format("moved {} to {} but cannot move {}: {}", file.string(),
                                aside.string(), from.string(), ec.message())};
        }
    }
    return {aside, {}};
}

}  // namespace fo
