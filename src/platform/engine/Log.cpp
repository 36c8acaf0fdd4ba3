/*
 * Passes each log line to stderr and then to the registered sinks under one process-wide lock, so
 * lines from different threads are written one after another. A thread-local flag marks a thread
 * that is inside a sink, and Log's functions check it before they touch the lock. LogCapture
 * registers itself as a sink and copies lines into its own list under its own mutex, which is
 * taken inside the logger's lock while writing and alone while reading.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace fo {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool enabled = true;
    // A count rather than a flag, so silent captures can overlap: with two alive it is 2, and
    // stderr comes back only when both are gone.
    int stderrMutes = 0;
    bool stderrOn = true;
};

// Built on first use, so code that logs during static initialisation elsewhere finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

// Set while this thread hands a line to the sinks. A sink that logs (or adds or removes a
// sink) would wait forever on the lock its own thread holds, so that is refused instead.
thread_local bool tWritingToSinks = false;

bool RefuseFromSink(std::string_view what, std::string_view text) {
    if (!tWritingToSinks) {
        return false;
    }
    // Goes straight to stderr, since Write would need the lock this thread already holds. The
    // lengths are passed because a string_view need not end in a null.
    std::fprintf(stderr,
                 "[error] a log sink tried to %.*s while a line was being written; "
                 "refused: %.*s\n",
                 static_cast<int>(what.size()), what.data(), static_cast<int>(text.size()),
                 text.data());
    return true;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (RefuseFromSink("log", text)) {
        return;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.enabled) {
        return;
    }
    LogRecord record{level, std::string(text)};
    if (s.stderrOn && s.stderrMutes == 0) {
        std::fprintf(stderr, "[%s] %s\n", ToString(level), record.text.c_str());
    }
    tWritingToSinks = true;
    for (auto& [id, sink] : s.sinks) {
        sink(record);
    }
    tWritingToSinks = false;
}

void Log::SetEnabled(bool enabled) {
    if (RefuseFromSink("switch logging", enabled ? "on" : "off")) {
        return;
    }
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::Enabled() {
    if (tWritingToSinks) {
        return true;  // a line is being written, so logging is on
    }
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Log::SetStderr(bool on) {
    if (RefuseFromSink("switch stderr", on ? "on" : "off")) {
        return;
    }
    std::lock_guard lock(State().mutex);
    State().stderrOn = on;
}

int Log::AddSink(Sink sink) {
    if (RefuseFromSink("add a sink", "")) {
        return 0;
    }
    std::lock_guard lock(State().mutex);
    // Ids start at 1 and are not reused, so 0 can mean a refusal and removing it erases nothing.
    int id = State().nextId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    if (RefuseFromSink("remove a sink", "")) {
        return;
    }
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture(bool silence) : silenced_(silence) {
    if (silenced_) {
        std::lock_guard lock(State().mutex);
        ++State().stderrMutes;
    }
    sinkId_ = Log::AddSink([this](const LogRecord& r) {
        std::lock_guard lock(mutex_);
        records_.push_back(r);
    });
}

LogCapture::~LogCapture() {
    // Needs the logger's lock, so it waits out a line being written on another thread; after it,
    // no sink call can reach the members about to be destroyed.
    Log::RemoveSink(sinkId_);
    if (silenced_) {
        std::lock_guard lock(State().mutex);
        --State().stderrMutes;
    }
}

std::vector<LogRecord> LogCapture::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& r : records_) {
        if (r.level == level && r.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Counts lines, not occurrences: "miss miss" adds 1 for "miss". An empty text matches every line.
int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& r : records_) {
        if (r.text.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace fo
