#include "main/ScriptRun.h"

#include "main/CommandLine.h"
#include "main/RunRecording.h"
#include "main/Runtime.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

#include <iostream>
#include <sstream>

namespace fo {
namespace {

// Exit code for a setup problem the player must fix (an unreadable script).
constexpr int kSetupError = 2;

}  // namespace

int RunScript(Runtime& runtime, const CommandLine& cl, RunRecording* recording,
              automation::Driver::ScreenshotHook screenshot) {
    automation::Driver driver(runtime.engine(), std::cout, cl.json);
    driver.SetScreenshotHook(std::move(screenshot));
    driver.SetCpuAtMain(cl.cpuAtMainMs);
    if (recording) {
        recording->Watch(driver);
    }
    // A script starts where the game starts, unless its first command loads another scene.
    if (runtime.engine().scenes().ByIndex(0)) {
        runtime.engine().LoadScene(0);
    }
    if (*cl.script == "-") {
        return driver.Run(std::cin);
    }
    // A script is a short text; a FIFO or a device given as one would hang or never end.
    constexpr std::uint64_t kMaxScriptBytes = 4u << 20;
    RegularFileRead read = ReadRegularFile(*cl.script, kMaxScriptBytes, LinkPolicy::Follow);
    if (!read.error.empty()) {
        Log::Errorf("cannot read script {}: {}", *cl.script, read.error);
        return kSetupError;
    }
    std::istringstream file(read.bytes);
    return driver.Run(file);
}

}  // namespace fo
