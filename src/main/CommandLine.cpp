/*
 * Turns the program's arguments into a CommandLine, with CLI11 doing the parsing, the checks and
 * the help text. Most options write straight into the struct; the window size, levels and
 * difficulty go through local strings that are converted after a successful parse. Errors, help
 * and version do not escape as exceptions but end up in exitCode, which otherwise keeps its
 * negative default.
 */
#include "main/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>

namespace fo {

namespace {

// Accepts one or two digits and nothing else, so signs and spaces fail and std::stoi can neither
// throw nor overflow. "0" and "18" pass the digit test but fail the range, and by then `out` has
// already been written.
bool ParseLevelNumber(const std::string& text, int* out) {
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *out = std::stoi(text);
    return *out >= 1 && *out <= kLastLevel;
}

}  // namespace

// Builds the list aside and moves it into `out` at the end, so a bad list leaves `out` as it was.
// "1,9,15-17" gives 1, 9, 15, 16, 17; repeated levels stay repeated.
bool ParseLevelList(const std::string& text, std::vector<int>* out) {
    std::vector<int> levels;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        // The split is at the first dash. In "1-2-3" the second half is "2-3", which is not a
        // number, so the part is refused; "-3" fails on its empty first half.
        const std::size_t dash = part.find('-');
        int first = 0;
        int last = 0;
        if (dash == std::string::npos) {
            if (!ParseLevelNumber(part, &first)) {
                return false;
            }
            last = first;
        } else if (!ParseLevelNumber(part.substr(0, dash), &first) ||
                   !ParseLevelNumber(part.substr(dash + 1), &last) || last < first) {
            return false;
        }
        for (int level = first; level <= last; ++level) {
            levels.push_back(level);
        }
    }
    // std::getline yields no empty part after a final comma, so "1," would otherwise pass as "1".
    // An empty text leaves `levels` empty, and testing that first keeps back() off an empty
    // string.
    if (levels.empty() || text.back() == ',') {
        return false;
    }
    *out = std::move(levels);
    return true;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine cl;
    CLI::App app{"Field Ops: a first-person shooter", "fieldops"};
    app.set_version_flag("--version", std::string("fieldops ") + FIELDOPS_VERSION);
    app.add_option("--data-dir", cl.dataDir,
                   "Where saves live (default: $XDG_DATA_HOME/fieldops, else "
                   "~/.local/share/fieldops)");
    app.add_option("--content-dir", cl.contentDir, "Where the game's data (JSON) lives")
        ->capture_default_str();
    app.add_flag("--headless", cl.headless, "Run without a window on the deterministic clock");
    app.add_option("--seed", cl.seed, "Seed for the engine's random generator");
    app.add_option("--script", cl.script, "Run an automation script (\"-\" reads standard input)");
    app.add_flag("--json", cl.json, "Print automation results as JSON lines");
    app.add_flag("--fresh", cl.fresh, "Start from an empty store (wipes saved progress)");
    app.add_option("--demo-seconds", cl.demoSeconds, "Length of the headless demo in game seconds")
        ->check(CLI::PositiveNumber);
    std::string window;
    app.add_option("--window", window, "Window size in pixels, WxH (default 1280x720)")
        ->check([](const std::string& text) {
            // The stream must be used up by the second number: "1280x720" passes, "1280x720p" does
            // not. An empty string tells CLI11 that the value is valid.
            int w = 0;
            int h = 0;
            char x = 0;
            std::istringstream in(text);
            return (in >> w >> x >> h) && x == 'x' && w >= 160 && h >= 120 && in.eof()
                       ? std::string()
                       : std::string("expected WxH, at least 160x120, e.g. 1280x720");
        });
    app.add_flag("--fullscreen", cl.fullscreen, "Fill the screen with the window");
    app.add_option("--bench-render", cl.benchRenderSeconds,
                   "Time the renderer on the menu and level 17 for SECONDS each, then exit")
        ->check(CLI::PositiveNumber);
    auto* record =
        app.add_option("--record", cl.record, "Record the run's input, seed and store into FILE");
    // CLI11 looks up the names given to excludes() among the options added so far, so --script,
    // --bench-render, --seed and --fresh must be declared before this one.
    app.add_option("--replay", cl.replay,
                   "Replay a recording (headless) and compare its outcome and store")
        ->excludes(record)
        ->excludes("--script")
        ->excludes("--bench-render")
        ->excludes("--seed")
        ->excludes("--fresh");
    app.add_flag("--autopilot", cl.autopilot,
                 "The bot plays the levels through the on-screen controls and reports each run");
    std::string levels;
    app.add_option("--levels", levels,
                   "Levels the autopilot plays in turn: A-B, or a list such as 1,9,11,15-17 "
                   "(default 1)")
        ->check([](const std::string& text) {
            std::vector<int> list;
            return ParseLevelList(text, &list)
                       ? std::string()
                       : std::string("expected levels 1 to 17, as A-B or a list A,B,C-D");
        });
    std::string difficulty = "easy";
    app.add_option("--difficulty", difficulty, "Difficulty the autopilot plays")
        ->check(CLI::IsMember({"easy", "medium", "hard"}));
    app.add_option("--profile", cl.autopilotProfile,
                   "The autopilot's skill, a profile of content/bot.json (average, good)");
    app.add_option("--runs", cl.autopilotRuns, "Tries of each level before the autopilot stops")
        ->check(CLI::Range(1, 100));
    try {
        app.parse(argc, argv);
        // The option's check has already accepted this text, so the result needs no test here.
        // Without --levels the default list, level 1, stays.
        if (!levels.empty()) {
            ParseLevelList(levels, &cl.autopilotLevels);
        }
        cl.autopilotDifficulty = difficulty == "hard" ? 2 : difficulty == "medium" ? 1 : 0;
        if (!window.empty()) {
            char x = 0;
            std::istringstream(window) >> cl.windowWidth >> x >> cl.windowHeight;
        }
    } catch (const CLI::ParseError& e) {
        // Help and version are "errors" with code 0; bad flags exit 2.
        const int code = app.exit(e, std::cout, std::cerr);
        // CLI11 has a different code for each kind of error; they are all folded into 2.
        cl.exitCode = code == 0 ? 0 : 2;
    }
    return cl;
}

}  // namespace fo
