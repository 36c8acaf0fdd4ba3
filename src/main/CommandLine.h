#pragma once
// The fieldops command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    std::optional<std::string> record;         // --record FILE: write what the run was fed
    std::optional<std::string> replay;         // --replay FILE: play a recording back and compare
    double cpuAtMainMs = 0.0;  // the process's CPU when main() began (for `cpu-time`)
    // --autopilot: the bot plays these levels in turn.
    bool autopilot = false;
    std::vector<int> autopilotLevels{1};
    int autopilotDifficulty = 0;  // 0 easy, 1 medium, 2 hard
    std::string autopilotProfile = "average";
    int autopilotRuns = 1;  // tries of a level before the bot stops
    int exitCode = -1;      // >= 0: exit at once with this code (help, version, bad flags)
};

CommandLine ParseCommandLine(int argc, char** argv);

// The campaign's last level, the highest an --levels range may name.
inline constexpr int kLastLevel = 17;
// A list of levels and ranges, "1-17" or "1,9,11,15-17", into `out` in that order; false
// when a part is not a level or a rising range within 1..kLastLevel.
bool ParseLevelList(const std::string& text, std::vector<int>* out);

}  // namespace fo
