#pragma once
// The fieldops command line.

#include <cstdint>
#include <optional>
#include <string>

namespace fo {

struct CommandLine {
    std::optional<std::string> dataDir;             // --data-dir; else the XDG default
    std::string contentDir = FIELDOPS_CONTENT_DIR;  // level, ad and store data
    bool headless = false;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> script;  // automation script file, "-" for stdin
    bool json = false;
    bool fresh = false;       // wipe the store before starting (tests, QA)
    double demoSeconds = 30;  // headless demo length without a script
    int windowWidth = 1280;   // --window WxH
    int windowHeight = 720;
    bool fullscreen = false;
    std::optional<double> benchRenderSeconds;  // --bench-render: time the renderer, then exit
    std::optional<std::string> record;  // --record FILE: write what the run was fed
    std::optional<std::string> replay;  // --replay FILE: play a recording back and compare
    double cpuAtMainMs = 0.0;  // the process's CPU when main() began (for `cpu-time`)
    int exitCode = -1;         // >= 0: exit at once with this code (help, version, bad flags)
};

CommandLine ParseCommandLine(int argc, char** argv);

}  // namespace fo
