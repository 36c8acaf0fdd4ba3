#pragma once
// The analytics event service: each event with its one string parameter is appended as a
// JSON line, {"event":NAME,"params":{PARAM:VALUE}}, to analytics.jsonl in the data dir; past
// a megabyte the file is rotated to analytics.jsonl.1.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fo::analytics {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

struct AnalyticsEvent {
    std::string name;
    std::string parameterName;
    std::string parameterValue;
};

class Analytics {
public:
    explicit Analytics(std::filesystem::path dataDir);

    // Writes the line before returning. A write failure is logged and returns false:
    // analytics never stops the game.
    bool LogEvent(std::string_view name, std::string_view parameterName,
                  std::string_view parameterValue);

    // Reads the file back (lines that are not events are logged and skipped).
    std::vector<AnalyticsEvent> ReadLog() const;
    // `expect analytics EVENT`: the file holds at least one such event.
    bool HasLogged(std::string_view name) const;
    const std::filesystem::path& FilePath() const { return file_; }
    std::filesystem::path RotatedPath() const;

    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

private:
    void RotateWhenFull() const;
    void ReadLines(const std::filesystem::path& file, std::vector<AnalyticsEvent>& events) const;

    std::filesystem::path file_;
};

}  // namespace fo::analytics
