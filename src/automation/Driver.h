#pragma once
// The scripted driver QA, the tests and the benchmarks use to play without a person.
// Commands and expectations live in tables, so each module adds its own (Register* calls).
// Exit codes: 0 all passed, 1 an expectation failed, 2 a malformed line.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fo::automation {

using Args = std::vector<std::string>;

struct Outcome {
    enum class Kind { Ok, Failed, Malformed };
    Kind kind = Kind::Ok;
    std::string message;   // what was found (failed) or what is wrong (malformed)
    nlohmann::json value;  // a query's result, printed by the driver

    static Outcome Ok(nlohmann::json v = nullptr) { return {Kind::Ok, {}, std::move(v)}; }
    static Outcome Fail(std::string found) { return {Kind::Failed, std::move(found), nullptr}; }
    static Outcome Bad(std::string why) { return {Kind::Malformed, std::move(why), nullptr}; }
};

class Driver;

struct CommandEntry {
    std::string usage;  // "store-set KEY int|float VALUE"
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    std::function<Outcome(Driver&, const Args&)> run;
};

class Driver {
public:
    Driver(Engine& engine, std::ostream& out, bool json);
    ~Driver();

    void AddCommand(std::string name, CommandEntry entry);
    // `expect NAME ...` and `wait-until NAME ...` share these.
    void AddExpectation(std::string name, CommandEntry entry);

    int Run(std::istream& script);
    // One line (already split); returns the outcome without printing.
    Outcome Execute(const std::vector<std::string>& words);

    Engine& engine() { return engine_; }
    // How `screenshot FILE` saves the screen: the desktop binary sets it when a window is
    // open. The hook returns "" when written, else why not.
    using ScreenshotHook = std::function<std::string(const std::string& file)>;
    void SetScreenshotHook(ScreenshotHook hook) { screenshot_ = std::move(hook); }
    double frameStep() const { return frameStep_; }
    void SetFrameStep(double step) { frameStep_ = step; }
    // Log lines since the last `expect log`.
    std::vector<LogRecord> UnseenLog() const;
    void MarkLogSeen();

private:
    Outcome RunExpectation(const Args& args);
    Outcome RunWaitUntil(const Args& args);
    void Print(int line, const std::string& text, const Outcome& outcome);

    Engine& engine_;
    std::ostream& out_;
    bool json_;
    double frameStep_ = 1.0 / 60.0;
    LogCapture log_{false};
    std::size_t logSeen_ = 0;
    std::map<std::string, CommandEntry> commands_;
    std::map<std::string, CommandEntry> expectations_;
    ScreenshotHook screenshot_;
};

// Parses an int, float or bool word; false when the word is not one.
bool ParseInt(const std::string& word, int* out);
bool ParseDouble(const std::string& word, double* out);
bool ParseOnOff(const std::string& word, bool* out);  // on/off, true/false, 1/0

}  // namespace fo::automation
