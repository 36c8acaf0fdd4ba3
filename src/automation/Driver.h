#pragma once
// The scripted driver QA, the tests and the benchmarks use to play without a person.
// Commands and expectations live in tables, so each module adds its own (Register* calls).
// Exit codes: 0 all passed, 1 an expectation failed or the game refused a command, 2 a
// malformed line.
//
// A line is malformed only when its words are wrong whatever the game is doing: the driver
// checks every line's words (CommandEntry::check) before the command runs, and a running
// command can only succeed or fail. So "ad-close" with no ad on screen is a failure, while
// "advance nan" never reaches the game.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fo::automation {

using Args = std::vector<std::string>;

class Driver;

struct Outcome {
    enum class Kind { Ok, Failed, Malformed };
    Kind kind = Kind::Ok;
    std::string message;   // what was found or refused (failed) or what is wrong (malformed)
    nlohmann::json value;  // a query's result, printed by the driver

    static Outcome Ok(nlohmann::json v = nullptr) { return {Kind::Ok, {}, std::move(v)}; }
    static Outcome Fail(std::string found) { return {Kind::Failed, std::move(found), nullptr}; }

private:
    // Only the driver decides a line is malformed, from its words, before anything runs.
    friend class Driver;
    static Outcome Bad(std::string why) { return {Kind::Malformed, std::move(why), nullptr}; }
};

// Why a line's words do not fit the command, or nullopt when they do. A check reads the words
// and what the build holds (its scenes, the sandbox's option names), never the game's state.
using LineCheck = std::function<std::optional<std::string>(Driver&, const Args&)>;
// The same for one word.
using WordCheck = std::function<std::optional<std::string>(const std::string&)>;

struct CommandEntry {
    std::string usage;  // "store-set KEY int|float VALUE"
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    std::function<Outcome(Driver&, const Args&)> run;
    LineCheck check = nullptr;  // none: any words will do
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
    // The checks Execute makes before running a line, without running it: Ok, or Malformed
    // with the reason. Run checks every line this way before the first one runs.
    Outcome Check(const std::vector<std::string>& words);

    Engine& engine() { return engine_; }
    // How `screenshot FILE` saves the screen: the desktop binary sets it when a window is
    // open. The hook returns "" when written, else why not.
    using ScreenshotHook = std::function<std::string(const std::string& file)>;
    void SetScreenshotHook(ScreenshotHook hook) { screenshot_ = std::move(hook); }
    // Hears each line the driver runs, once its words passed their checks: before it runs, and
    // after with its outcome (a recording keeps what the script fed the game).
    struct LineWatch {
        std::function<void(const std::vector<std::string>& words)> before;
        std::function<void(const std::vector<std::string>& words, const Outcome& outcome)> after;
    };
    void SetLineWatch(LineWatch watch) { watch_ = std::move(watch); }
    double frameStep() const { return frameStep_; }
    // The process's CPU when main() began (loading the binary's libraries costs before it),
    // so `cpu-time` can tell the launch's own work from the loader's.
    void SetCpuAtMain(double processMs) { cpuAtMainMs_ = processMs; }
    double cpuAtMainMs() const { return cpuAtMainMs_; }
    void SetFrameStep(double step) { frameStep_ = step; }
    // Why SECONDS of play at STEP would not fit the engine's frame counter, or nullopt.
    static std::optional<std::string> CheckPlayTime(const std::string& name, double seconds,
                                                    double step);
    // Log lines since the last `expect log`.
    std::vector<LogRecord> UnseenLog() const;
    void MarkLogSeen();

private:
    Outcome RunExpectation(const Args& args);
    Outcome RunWaitUntil(const Args& args);
    Outcome CheckWords(const std::string& usage, const CommandEntry& entry, const Args& args);
    Outcome CheckExpectation(const Args& args);
    void Print(int line, const std::string& text, const std::vector<std::string>& words,
               const Outcome& outcome);
    bool QuitRequested();

    Engine& engine_;
    std::ostream& out_;
    bool json_;
    double frameStep_ = 1.0 / 60.0;
    double cpuAtMainMs_ = 0.0;
    LogCapture log_{false};
    std::size_t logSeen_ = 0;
    std::map<std::string, CommandEntry> commands_;
    std::map<std::string, CommandEntry> expectations_;
    ScreenshotHook screenshot_;
    LineWatch watch_;
};

// Parses an int, float or bool word; false when the word is not one. Numbers are finite and
// within the range of the game's single-precision floats, so none can overflow a conversion.
bool ParseInt(const std::string& word, int* out);
bool ParseDouble(const std::string& word, double* out);
bool ParseOnOff(const std::string& word, bool* out);  // on/off, true/false, 1/0

// The value of a word its command's check has accepted (0 or false if it was not checked).
int IntOf(const std::string& word);
long long WholeNumberOf(const std::string& word);
double NumberOf(const std::string& word);
bool OnOffOf(const std::string& word);

// Word checks, named after the word's place in the usage ("N", "SECONDS").
WordCheck WholeNumber(std::string name, long long min, long long max);
WordCheck Number(std::string name);
WordCheck NumberAtLeast(std::string name, double min);
WordCheck NumberAbove(std::string name, double min);
WordCheck OnOff(std::string name);
WordCheck OneOf(std::string name, std::vector<std::string> choices);
// A line check from one check per word; an empty check takes any word, and words past the
// list (or optional words left out) are not checked.
LineCheck EachWord(std::vector<WordCheck> checks);

}  // namespace fo::automation
