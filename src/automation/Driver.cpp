#include "automation/Driver.h"

#include "automation/Script.h"

#include <charconv>
#include <cstdlib>
#include <istream>
#include <ostream>

namespace fo::automation {

void RegisterCoreCommands(Driver& driver);
void RegisterSdkCommands(Driver& driver);
void RegisterUiCommands(Driver& driver);
void RegisterAdCommands(Driver& driver);
void RegisterKitCommands(Driver& driver);
void RegisterLevelCommands(Driver& driver);

Driver::Driver(Engine& engine, std::ostream& out, bool json)
    : engine_(engine), out_(out), json_(json) {
    RegisterCoreCommands(*this);
    RegisterSdkCommands(*this);
    RegisterUiCommands(*this);
    RegisterAdCommands(*this);
    RegisterKitCommands(*this);
    RegisterLevelCommands(*this);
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

void Driver::AddCommand(std::string name, CommandEntry entry) {
    commands_[std::move(name)] = std::move(entry);
}

void Driver::AddExpectation(std::string name, CommandEntry entry) {
    expectations_[std::move(name)] = std::move(entry);
}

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

namespace {

Outcome CheckArity(const CommandEntry& entry, const Args& args) {
    if (args.size() < entry.minArgs || args.size() > entry.maxArgs) {
        return Outcome::Bad("usage: " + entry.usage);
    }
    return Outcome::Ok();
}

}  // namespace

Outcome Driver::Execute(const std::vector<std::string>& words) {
    if (words.empty()) {
        return Outcome::Ok();
    }
    const std::string& name = words[0];
    Args args(words.begin() + 1, words.end());
    if (name == "expect") {
        return RunExpectation(args);
    }
    if (name == "wait-until") {
        return RunWaitUntil(args);
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        return Outcome::Bad("unknown command \"" + name + "\"");
    }
    Outcome arity = CheckArity(it->second, args);
    if (arity.kind != Outcome::Kind::Ok) {
        return arity;
    }
    return it->second.run(*this, args);
}

Outcome Driver::RunExpectation(const Args& args) {
    if (args.empty()) {
        return Outcome::Bad("expect needs a condition");
    }
    auto it = expectations_.find(args[0]);
    if (it == expectations_.end()) {
        return Outcome::Bad("unknown expectation \"" + args[0] + "\"");
    }
    Args rest(args.begin() + 1, args.end());
    Outcome arity = CheckArity(it->second, rest);
    if (arity.kind != Outcome::Kind::Ok) {
        return Outcome::Bad("usage: expect " + it->second.usage);
    }
    return it->second.run(*this, rest);
}

Outcome Driver::RunWaitUntil(const Args& args) {
    double timeout = 0;
    if (args.size() < 2 || !ParseDouble(args.back(), &timeout) || timeout < 0) {
        return Outcome::Bad("usage: wait-until <expectation> TIMEOUT");
    }
    Args condition(args.begin(), args.end() - 1);
    const double start = engine_.time().realtimeSinceStartup;
    for (;;) {
        Outcome o = RunExpectation(condition);
        if (o.kind != Outcome::Kind::Failed) {
            return o;
        }
        if (engine_.time().realtimeSinceStartup - start >= timeout) {
            o.message = "still not true after " + args.back() + " s: " + o.message;
            return o;
        }
        engine_.AdvanceFrames(1, frameStep_);
    }
}

void Driver::Print(int line, const std::string& text, const Outcome& outcome) {
    const bool ok = outcome.kind == Outcome::Kind::Ok;
    if (json_) {
        nlohmann::json j{{"line", line}, {"command", text}, {"ok", ok}};
        if (!outcome.value.is_null()) {
            j["result"] = outcome.value;
        }
        if (outcome.kind == Outcome::Kind::Failed) {
            j["found"] = outcome.message;
        } else if (outcome.kind == Outcome::Kind::Malformed) {
            j["error"] = outcome.message;
        }
        out_ << j.dump() << "\n";
        return;
    }
    if (outcome.kind == Outcome::Kind::Failed) {
        out_ << "line " << line << ": FAILED " << text << "\n  found: " << outcome.message << "\n";
    } else if (outcome.kind == Outcome::Kind::Malformed) {
        out_ << "line " << line << ": malformed: " << text << "\n  " << outcome.message << "\n";
    } else if (!outcome.value.is_null()) {
        if (outcome.value.is_string()) {
            out_ << outcome.value.get<std::string>() << "\n";
        } else {
            out_ << outcome.value.dump() << "\n";
        }
    }
}

int Driver::Run(std::istream& script) {
    std::string text;
    int number = 0;
    int passed = 0;
    while (std::getline(script, text)) {
        ++number;
        std::string error;
        auto words = SplitWords(text, &error);
        if (!words) {
            Print(number, text, Outcome::Bad(error));
            return 2;
        }
        if (words->empty() || (*words)[0].starts_with("#")) {
            continue;
        }
        Outcome outcome = Execute(*words);
        Print(number, text, outcome);
        if (outcome.kind == Outcome::Kind::Malformed) {
            return 2;
        }
        if (outcome.kind == Outcome::Kind::Failed) {
            return 1;
        }
        ++passed;
    }
    if (!json_) {
        out_ << "script finished: " << passed << " commands\n";
    }
    return 0;
}

bool ParseInt(const std::string& word, int* out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool ParseDouble(const std::string& word, double* out) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    *out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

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

}  // namespace fo::automation
