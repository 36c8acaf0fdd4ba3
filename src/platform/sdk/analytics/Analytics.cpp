/*
 * Keeps the event log on disk alone: the only state in memory is the file's path. Logging rotates
 * a full file, then opens, appends to and closes the current one for each event. Reading parses
 * the rotated file and then the current one, so events come back oldest first and a lookup sees
 * whatever was just written.
 */
#include "platform/sdk/analytics/Analytics.h"

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <sstream>

namespace fo::analytics {

Analytics::Analytics(std::filesystem::path dataDir)
    : file_(std::move(dataDir) / kAnalyticsFileName) {}

bool Analytics::LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue) {
    // Event "start" with parameter "level" and value "3" becomes
    // {"event":"start","params":{"level":"3"}}. Line breaks inside a value are escaped by dump, so
    // an event stays on one line.
    nlohmann::json line = {{"event", name},
                           {"params", {{std::string(parameterName), parameterValue}}}};
    // The default error handler would throw on invalid UTF-8; replace keeps the line.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // Must come before the open, or the descriptor would follow the renamed file. The size is
    // tested before the append: a file of 1048575 bytes still takes a whole line and rotates at
    // the next event.
    RotateWhenFull();
    // O_NOFOLLOW refuses a symbolic link in the file's place, and O_NONBLOCK keeps a FIFO there
    // from hanging the game. The fstat below then checks the opened descriptor itself, not the
    // path again.
    const int fd = open(file_.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat info {};
    const bool plain = fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const bool written =
        plain && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) {
        close(fd);
    }
    if (!written) {
        Log::Errorf("Analytics: cannot write {}", file_.string());
        return false;
    }
    return true;
}

// The log would grow for as long as the game is played: past kMaxFileBytes it becomes
// "analytics.jsonl.1" (replacing the one before), so at most twice that is kept.
void Analytics::RotateWhenFull() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    // A missing file sets ec too, which is the normal case before the first event.
    if (ec || size < kMaxFileBytes) {
        return;
    }
    std::filesystem::rename(file_, RotatedPath(), ec);
    // Only a warning: LogEvent goes on and appends to the file that is already full.
    if (ec) {
        Log::Warningf("Analytics: cannot rotate {}: {}", file_.string(), ec.message());
    }
}

std::filesystem::path Analytics::RotatedPath() const {
    std::filesystem::path rotated = file_;
    // Appends to the name itself; the / operator would make ".1" a path component.
    rotated += ".1";
    return rotated;
}

std::vector<AnalyticsEvent> Analytics::ReadLog() const {
    std::vector<AnalyticsEvent> events;
    ReadLines(RotatedPath(), events);
    ReadLines(file_, events);
    return events;
}

void Analytics::ReadLines(const std::filesystem::path& file,
                          std::vector<AnalyticsEvent>& events) const {
    // The limit is double the rotation size because a file can pass that size by its last line.
    RegularFileRead read = ReadRegularFile(file, 2 * kMaxFileBytes, LinkPolicy::Refuse);
    if (!read.error.empty() && !read.missing) {
        Log::Warningf("Analytics: {}", read.error);
    }
    std::istringstream in(read.bytes);
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        auto line = nlohmann::json::parse(text, nullptr, false);
        // The order matters: contains needs an object, and [] on a missing key would insert a
        // null.
        if (line.is_discarded() || !line.is_object() || !line.contains("event") ||
            !line["event"].is_string() || !line.contains("params") || !line["params"].is_object()) {
            Log::Warningf("Analytics: {} line {} is not an event", file.string(), lineNumber);
            continue;
        }
        AnalyticsEvent event{line["event"].get<std::string>(), {}, {}};
        // With several parameters the last in key order wins; with none both fields stay empty. A
        // number such as 3 is read as "3".
        for (const auto& [key, value] : line["params"].items()) {
            event.parameterName = key;
            event.parameterValue = value.is_string() ? value.get<std::string>() : value.dump();
        }
        events.push_back(std::move(event));
    }
}

bool Analytics::HasLogged(std::string_view name) const {
    for (const auto& event : ReadLog()) {
        if (event.name == name) {
            return true;
        }
    }
    return false;
}

}  // namespace fo::analytics
