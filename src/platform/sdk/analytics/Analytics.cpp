/*
 * Appends events to a file of JSON lines and answers queries by reading that file back. No events
 * are kept in memory, so a query also finds events written by earlier runs to the same file.
 */
#include "platform/sdk/analytics/Analytics.h"

#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace fo::analytics {

Analytics::Analytics(std::filesystem::path dataDir)
    : file_(std::move(dataDir) / kAnalyticsFileName) {}

bool Analytics::LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue) {
    // The doubled braces make params an object rather than an array: event "level" with parameter
    // "n" and value "3" gives {"event":"level","params":{"n":"3"}}.
    nlohmann::json line = {{"event", name},
                           {"params", {{std::string(parameterName), parameterValue}}}};
    std::ofstream out(file_, std::ios::app);
    // The default error handler would throw on invalid UTF-8; replace keeps the line.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing before the check brings buffered write errors to light here; a failed open is
    // caught by the same check.
    out.flush();
    if (!out) {
        Log::Errorf("Analytics: cannot write {}", file_.string());
        return false;
    }
    return true;
}

std::vector<AnalyticsEvent> Analytics::ReadLog() const {
    std::vector<AnalyticsEvent> events;
    std::ifstream in(file_);
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        // With exceptions turned off, a malformed line comes back as discarded. The checks below
        // run in order, so fields are looked up only on an object that has them.
        auto line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object() || !line.contains("event") ||
            !line["event"].is_string() || !line.contains("params") || !line["params"].is_object()) {
            Log::Warningf("Analytics: {} line {} is not an event", file_.string(), lineNumber);
            continue;
        }
        AnalyticsEvent event{line["event"].get<std::string>(), {}, {}};
        // If params holds several entries the last one visited wins, and an empty object leaves
        // both strings empty. Values that are not strings are kept as their JSON text, so 2
        // becomes "2".
        for (const auto& [key, value] : line["params"].items()) {
            event.parameterName = key;
            event.parameterValue = value.is_string() ? value.get<std::string>() : value.dump();
        }
        events.push_back(std::move(event));
    }
    return events;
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
