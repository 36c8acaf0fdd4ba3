#pragma once
// The platform's debug logger. Every line of the game and the engine goes through here.
// Thread-safe: SDK callbacks may log from worker threads.

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <typename... Args>
    static void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // The game's DisableLogs switch: while off, nothing is written to any sink.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // stderr output is on by default; headless tests turn it off through LogCapture.
    static void SetStderr(bool on);

    // A sink runs under the logger's lock: while it runs, logging, switching, adding or
    // removing a sink from its thread is refused with a line on stderr (AddSink then
    // returns 0); Enabled() reads true.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records every line written while it lives. With silence on, stderr is muted meanwhile,
// so expected errors in tests do not clutter the output.
class LogCapture {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> Records() const;
    bool Contains(std::string_view text) const;  // any line containing text
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
    int sinkId_ = 0;
    bool silenced_ = false;
};

const char* ToString(LogLevel level);

}  // namespace fo
