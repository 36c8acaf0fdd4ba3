#include "main/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace fo {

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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version are "errors" with code 0; bad flags exit 2.
        const int code = app.exit(e, std::cout, std::cerr);
        cl.exitCode = code == 0 ? 0 : 2;
    }
    return cl;
}

}  // namespace fo
