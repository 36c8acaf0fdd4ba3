/*
 * Plays a text script against the engine. Run reads the whole script first, splitting each line
 * into words and passing them to Check, then hands the stored lines one at a time to Execute and
 * prints each outcome. Names resolve through two tables, one for commands and one for
 * expectations; the constructor fills the command side through the Register calls, so those must
 * come before a script is run. Execute repeats the word checks itself, since it can also be called
 * directly. The parsers and WordCheck factories at the end build the per-word checks that entries
 * carry, and the matching Of functions turn accepted words into values.
 */
#include "automation/Driver.h"

#include "automation/Script.h"
#include "platform/app/AppServices.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

namespace fo::automation {

// Declared here so the constructor can call them. A further group registered this way needs both a
// declaration here and a call there.
void RegisterCoreCommands(Driver& driver);
void RegisterSdkCommands(Driver& driver);
void RegisterUiCommands(Driver& driver);
void RegisterAdCommands(Driver& driver);
void RegisterKitCommands(Driver& driver);
void RegisterLevelCommands(Driver& driver);
void RegisterMenuCommands(Driver& driver);
void RegisterTouchCommands(Driver& driver);
void RegisterShopCommands(Driver& driver);
void RegisterMissionCommands(Driver& driver);

// The tables are members with their own initialisers, so they already exist when the Register
// functions receive this half-built driver and start adding to them.
Driver::Driver(Engine& engine, std::ostream& out, bool json)
    : engine_(engine), out_(out), json_(json) {
    RegisterCoreCommands(*this);
    RegisterSdkCommands(*this);
    RegisterUiCommands(*this);
    RegisterAdCommands(*this);
    RegisterKitCommands(*this);
    RegisterLevelCommands(*this);
    RegisterMenuCommands(*this);
    RegisterTouchCommands(*this);
    RegisterShopCommands(*this);
    RegisterMissionCommands(*this);
    // The hook is looked up when the command runs, not here, so SetScreenshotHook may be called
    // after construction. Reading a[0] relies on the 1, 1 word limits, which CheckWords enforces
    // before run is called.
    AddCommand("screenshot", {"screenshot FILE", 1, 1, [](Driver& d, const Args& a) {
                                  if (!d.screenshot_) {
                                      return Outcome::Fail(
                                          "no window to take a screenshot of "
                                          "(run without --headless)");
                                  }
                                  const std::string error = d.screenshot_(a[0]);
                                  return error.empty() ? Outcome::Ok(a[0]) : Outcome::Fail(error);
                              }});
}

Driver::~Driver() = default;

// Assigning through operator[] means a second registration under the same name replaces the first
// without notice.
void Driver::AddCommand(std::string name, CommandEntry entry) {
    commands_[std::move(name)] = std::move(entry);
}

void Driver::AddExpectation(std::string name, CommandEntry entry) {
    expectations_[std::move(name)] = std::move(entry);
}

// logSeen_ is a count of records already read, used as an index: with 5 records and logSeen_ at 3,
// the last two come back. Reading does not move the mark, so a condition can be retried on the
// same records until MarkLogSeen is called. The size test also keeps the iterator in range if the
// log is shorter than the mark.
std::vector<LogRecord> Driver::UnseenLog() const {
    auto records = log_.Records();
    if (logSeen_ >= records.size()) {
        return {};
    }
    return {records.begin() + static_cast<std::ptrdiff_t>(logSeen_), records.end()};
}

void Driver::MarkLogSeen() {
    logSeen_ = log_.Records().size();
}

// The count is tested first, so an entry's own check may index args up to minArgs without looking
// at the size. For example, "screenshot" with no file gives "usage: screenshot FILE" and never
// gets to the lambda.
Outcome Driver::CheckWords(const std::string& usage, const CommandEntry& entry, const Args& args) {
    if (args.size() < entry.minArgs || args.size() > entry.maxArgs) {
        return Outcome::Bad("usage: " + usage);
    }
    if (entry.check) {
        if (std::optional<std::string> why = entry.check(*this, args)) {
            return Outcome::Bad(*why + " (usage: " + usage + ")");
        }
    }
    return Outcome::Ok();
}

Outcome Driver::Execute(const std::vector<std::string>& words) {
    if (words.empty()) {
        return Outcome::Ok();
    }
    const std::string& name = words[0];
    Args args(words.begin() + 1, words.end());
    // Wraps a run in the two watch callbacks, either of which may be unset. The after callback
    // gets the outcome by reference before it is returned to the caller.
    auto watched = [&](auto&& run) {
        if (watch_.before) {
            watch_.before(words);
        }
        Outcome outcome = run();
        if (watch_.after) {
            watch_.after(words, outcome);
        }
        return outcome;
    };
    // These two names are matched before the command table, so a command registered under either
    // would not be reached. They also run outside RunAsPartOfFrame, and wait-until advances whole
    // frames itself.
    if (name == "expect") {
        return watched([&] { return RunExpectation(args); });
    }
    if (name == "wait-until") {
        return watched([&] { return RunWaitUntil(args); });
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        return Outcome::Bad("unknown command \"" + name + "\"");
    }
    // The words are checked again even after Run's first pass, because Execute is public and
    // callers may hand it a line that nothing has checked.
    Outcome checked = CheckWords(it->second.usage, it->second, args);
    if (checked.kind != Outcome::Kind::Ok) {
        return checked;
    }
    // A command plays like input arriving in a frame: the scene loads it causes (a pressed
    // button that loads the menu) happen once it returns, never under the code that asked.
    return watched([&] {
        // RunAsPartOfFrame takes a callback and the outcome is carried out through the captured
        // local, so the callback has to finish before this returns.
        Outcome outcome;
        engine_.RunAsPartOfFrame([&] { outcome = it->second.run(*this, args); });
        return outcome;
    });
}

Outcome Driver::Check(const std::vector<std::string>& words) {
    if (words.empty()) {
        return Outcome::Ok();
    }
    const std::string& name = words[0];
    Args args(words.begin() + 1, words.end());
    if (name == "expect") {
        return CheckExpectation(args);
    }
    // The last word is the timeout and all before it is the condition: "wait-until active X true
    // 10" checks the expectation "active X true" with a timeout of 10. Two words are the least
    // that can hold both. ParseDouble has already refused nan, so the < 0 comparison is
    // meaningful.
    if (name == "wait-until") {
        double timeout = 0;
        if (args.size() < 2 || !ParseDouble(args.back(), &timeout) || timeout < 0) {
            return Outcome::Bad("usage: wait-until <expectation> TIMEOUT");
        }
        // Uses the frame step in force now. In Run's first pass that is the step before any line
        // has run; RunWaitUntil calls Check again, so a step changed by then is taken into
        // account.
        if (std::optional<std::string> why = CheckPlayTime("TIMEOUT", timeout, frameStep_)) {
            return Outcome::Bad(*why);
        }
        return CheckExpectation(Args(args.begin(), args.end() - 1));
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        return Outcome::Bad("unknown command \"" + name + "\"");
    }
    return CheckWords(it->second.usage, it->second, args);
}

// Shared by expect and wait-until, so the usage text it reports starts with "expect" for both.
// args[0] names the expectation, and the limits in its entry count only the words after it.
Outcome Driver::CheckExpectation(const Args& args) {
    if (args.empty()) {
        return Outcome::Bad("expect needs a condition");
    }
    auto it = expectations_.find(args[0]);
    if (it == expectations_.end()) {
        return Outcome::Bad("unknown expectation \"" + args[0] + "\"");
    }
    return CheckWords("expect " + it->second.usage, it->second, Args(args.begin() + 1, args.end()));
}

Outcome Driver::RunExpectation(const Args& args) {
    Outcome checked = CheckExpectation(args);
    if (checked.kind != Outcome::Kind::Ok) {
        return checked;
    }
    // The lookup needs no end() test because CheckExpectation has just found the same name.
    return expectations_.find(args[0])->second.run(*this, Args(args.begin() + 1, args.end()));
}

Outcome Driver::RunWaitUntil(const Args& args) {
    // Check expects the command name in front, so the line is put back together before it is
    // checked.
    Outcome checked = Check([&] {
        std::vector<std::string> words{"wait-until"};
        words.insert(words.end(), args.begin(), args.end());
        return words;
    }());
    if (checked.kind != Outcome::Kind::Ok) {
        return checked;
    }
    double timeout = 0;
    ParseDouble(args.back(), &timeout);  // checked above
    Args condition(args.begin(), args.end() - 1);
    const double start = engine_.time().realtimeSinceStartup;
    // The condition is tested before the clock, so a timeout of 0 still gives it one try, and a
    // condition that comes true on the last frame passes. Only Failed is retried: Ok is the
    // answer, and more frames cannot mend malformed words.
    for (;;) {
        Outcome o = RunExpectation(condition);
        if (o.kind != Outcome::Kind::Failed) {
            return o;
        }
        if (engine_.time().realtimeSinceStartup - start >= timeout) {
            // Keeps the last failure's text after the prefix, so the report shows what the
            // condition found when time ran out.
            o.message = "still not true after " + args.back() + " s: " + o.message;
            return o;
        }
        engine_.AdvanceFrames(1, frameStep_);
    }
}

namespace {

// An expectation that does not hold reports what it found; a command the game refused, why.
const char* FailureLabel(const std::vector<std::string>& words) {
    const bool expectation = !words.empty() && (words[0] == "expect" || words[0] == "wait-until");
    return expectation ? "found" : "refused";
}

// A script line is only skipped as a comment by its first visible character, so a comment
// may hold anything, unbalanced quotes included.
bool IsCommentOrBlank(std::string_view text) {
    // Counting "\r" as blank lets an empty line with Windows line endings be skipped.
    const std::size_t first = text.find_first_not_of(" \t\r");
    return first == std::string_view::npos || text[first] == '#';
}

}  // namespace

// In JSON mode each call writes one compact object on its own line, with the failure text under
// "found", "refused" or "error". In text mode a successful command with a null value prints
// nothing.
void Driver::Print(int line, const std::string& text, const std::vector<std::string>& words,
                   const Outcome& outcome) {
    const bool ok = outcome.kind == Outcome::Kind::Ok;
    if (json_) {
        nlohmann::json j{{"line", line}, {"command", text}, {"ok", ok}};
        if (!outcome.value.is_null()) {
            j["result"] = outcome.value;
        }
        if (outcome.kind == Outcome::Kind::Failed) {
            j[FailureLabel(words)] = outcome.message;
        } else if (outcome.kind == Outcome::Kind::Malformed) {
            j["error"] = outcome.message;
        }
        // A script or a saved name may hold bytes that are not UTF-8: they must not cost the
        // line its object.
        out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return;
    }
    if (outcome.kind == Outcome::Kind::Failed) {
        out_ << "line " << line << ": FAILED " << text << "\n  " << FailureLabel(words) << ": "
             << outcome.message << "\n";
    } else if (outcome.kind == Outcome::Kind::Malformed) {
        out_ << "line " << line << ": malformed: " << text << "\n  " << outcome.message << "\n";
    } else if (!outcome.value.is_null()) {
        // A string is written as it is, because dump() would add quotes and escapes.
        if (outcome.value.is_string()) {
            out_ << outcome.value.get<std::string>() << "\n";
        } else {
            out_ << outcome.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                 << "\n";
        }
    }
}

int Driver::Run(std::istream& script) {
    // Every line is split and checked before the first one runs: a malformed line stops the
    // script with nothing of it done (no store-set saved, no scene loaded).
    std::vector<ScriptLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(script, text)) {
        // Counted before blank lines and comments are skipped, so reported numbers match the
        // script's own lines.
        ++number;
        if (IsCommentOrBlank(text)) {
            continue;
        }
        std::string error;
        auto words = SplitWords(text, &error);
        if (!words) {
            Print(number, text, {}, Outcome::Bad(error));
            return 2;
        }
        if (words->empty()) {
            continue;  // only a trailing comment
        }
        if (Outcome checked = Check(*words); checked.kind != Outcome::Kind::Ok) {
            Print(number, text, *words, checked);
            return 2;
        }
        // Moving text out is fine because the next getline replaces its contents, and the error
        // paths that print it have already returned.
        lines.push_back({number, std::move(text), std::move(*words)});
    }
    int passed = 0;
    for (const ScriptLine& line : lines) {
        Outcome outcome = Execute(line.words);
        Print(line.number, line.text, line.words, outcome);
        // Still possible after the first pass, since Execute checks against the present state,
        // such as a frame step that an earlier line changed.
        if (outcome.kind == Outcome::Kind::Malformed) {
            return 2;
        }
        if (outcome.kind == Outcome::Kind::Failed) {
            return 1;
        }
        ++passed;
        // Asked only after a line has passed, so a line that fails and also makes the game quit
        // ends with 1, not 0.
        if (QuitRequested()) {
            // The game quit (quit control, back key): the run ends as a player's would.
            if (json_) {
                out_ << nlohmann::json{{"line", line.number}, {"quit", true}}.dump() << "\n";
            } else {
                out_ << "the game quit at line " << line.number << "; script ends\n";
            }
            return 0;
        }
    }
    if (!json_) {
        out_ << "script finished: " << passed << " commands\n";
    }
    return 0;
}

std::optional<std::string> Driver::CheckPlayTime(const std::string& name, double seconds,
                                                 double step) {
    // The engine counts the frames of one advance in an int.
    const double frames = std::ceil(seconds / step);
    // Written as a negated <= so that NaN is refused too: 0 seconds at a step of 0 gives NaN, and
    // 1 second at a step of 0 gives infinity. As an ordinary case, 10 seconds at a step of 0.5 is
    // 20 frames.
    if (!(frames <= static_cast<double>(std::numeric_limits<int>::max()))) {
        return fmt::format("{} {} at a frame step of {} s is more frames than the engine counts",
                           name, seconds, step);
    }
    return std::nullopt;
}

// Without an AppServices there is nothing to ask, and the answer is false.
bool Driver::QuitRequested() {
    const auto* app = engine_.services().Get<AppServices>();
    return app && app->QuitRequested();
}

// The whole word must be used up: "12x" stops at the x and is refused. from_chars may already have
// stored 12 by then, so *out counts only when this returns true. A leading "+" is not accepted
// here, unlike in ParseDouble.
bool ParseInt(const std::string& word, int* out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool ParseDouble(const std::string& word, double* out) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars does not take a leading plus, so it is stepped over; a lone "+" then leaves an
    // empty range and is refused.
    if (first != last && *first == '+') {
        ++first;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // from_chars reads "inf" and "nan" as numbers, hence the isfinite test. The float limit
    // refuses words such as "1e39", which fit a double but not a float. *out is left alone on
    // failure.
    if (first == last || ec != std::errc() || end != last || !std::isfinite(value) ||
        std::abs(value) > std::numeric_limits<float>::max()) {
        return false;
    }
    *out = value;
    return true;
}

// The match is case-sensitive, so "On" is refused, and *out keeps its value then.
bool ParseOnOff(const std::string& word, bool* out) {
    if (word == "on" || word == "true" || word == "1") {
        *out = true;
        return true;
    }
    if (word == "off" || word == "false" || word == "0") {
        *out = false;
        return true;
    }
    return false;
}

namespace {

bool ParseWhole(const std::string& word, long long* out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
    return !word.empty() && ec == std::errc() && end == word.data() + word.size();
}

}  // namespace

// Returns 0 for a refused word, not the digits read so far: "12x" gives 0. Zero is also a valid
// value, so callers that must tell the two apart need ParseInt.
int IntOf(const std::string& word) {
    int value = 0;
    return ParseInt(word, &value) ? value : 0;
}

long long WholeNumberOf(const std::string& word) {
    long long value = 0;
    return ParseWhole(word, &value) ? value : 0;
}

double NumberOf(const std::string& word) {
    double value = 0;
    return ParseDouble(word, &value) ? value : 0.0;
}

bool OnOffOf(const std::string& word) {
    bool value = false;
    return ParseOnOff(word, &value) && value;
}

// Both ends are included: with 1 and 10, "1" and "10" pass while "0", "11" and "10.0" are refused.
// The name is moved into the lambda because the check outlives this call.
WordCheck WholeNumber(std::string name, long long min, long long max) {
    return
        [name = std::move(name), min, max](const std::string& word) -> std::optional<std::string> {
            long long value = 0;
            if (!ParseWhole(word, &value) || value < min || value > max) {
                return name + " must be a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", not " + word;
            }
            return std::nullopt;
        };
}

WordCheck Number(std::string name) {
    return [name = std::move(name)](const std::string& word) -> std::optional<std::string> {
        double value = 0;
        if (!ParseDouble(word, &value)) {
            return name + " must be a finite number, not " + word;
        }
        return std::nullopt;
    };
}

// The limit itself passes here and is refused by NumberAbove: with a min of 0, "0" is accepted by
// this check and not by that one.
WordCheck NumberAtLeast(std::string name, double min) {
    return [name = std::move(name), min](const std::string& word) -> std::optional<std::string> {
        double value = 0;
        if (!ParseDouble(word, &value) || value < min) {
            return fmt::format("{} must be a finite number >= {}, not {}", name, min, word);
        }
        return std::nullopt;
    };
}

WordCheck NumberAbove(std::string name, double min) {
    return [name = std::move(name), min](const std::string& word) -> std::optional<std::string> {
        double value = 0;
        if (!ParseDouble(word, &value) || value <= min) {
            return fmt::format("{} must be a finite number > {}, not {}", name, min, word);
        }
        return std::nullopt;
    };
}

WordCheck OnOff(std::string name) {
    return [name = std::move(name)](const std::string& word) -> std::optional<std::string> {
        bool value = false;
        if (!ParseOnOff(word, &value)) {
            return name + " takes on or off (true or false), not " + word;
        }
        return std::nullopt;
    };
}

// Compares whole words with case, and the refusal lists the choices in the order given. An empty
// list refuses every word.
WordCheck OneOf(std::string name, std::vector<std::string> choices) {
    return [name = std::move(name),
            choices = std::move(choices)](const std::string& word) -> std::optional<std::string> {
        for (const auto& choice : choices) {
            if (word == choice) {
                return std::nullopt;
            }
        }
        return fmt::format("{} is one of {}, not {}", name, fmt::join(choices, " "), word);
    };
}

LineCheck EachWord(std::vector<WordCheck> checks) {
    return [checks = std::move(checks)](Driver&, const Args& args) -> std::optional<std::string> {
        // Stops at the shorter of the two lists and returns the first refusal. The test for an
        // empty check matters, since calling an empty std::function throws. With {Number("N"),
        // nullptr}, the words "5 abc" pass.
        for (std::size_t i = 0; i < args.size() && i < checks.size(); ++i) {
            if (checks[i]) {
                if (std::optional<std::string> why = checks[i](args[i])) {
                    return why;
                }
            }
        }
        return std::nullopt;
    };
}

}  // namespace fo::automation
