#include "main/ScriptRun.h"

#include "main/CommandLine.h"
#include "main/RunRecording.h"
#include "main/Runtime.h"
#include "platform/engine/Log.h"

#include <fstream>
#include <iostream>

namespace fo {
namespace {

// Exit code for a setup problem the player must fix (an unreadable script).
constexpr int kSetupError = 2;

}  // namespace

int RunScript(Runtime& runtime, const CommandLine& cl, RunRecording* recording,
              automation::Driver::ScreenshotHook screenshot) {
    automation::Driver driver(runtime.engine(), std::cout, cl.json);
    driver.SetScreenshotHook(std::move(screenshot));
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
    std::ifstream file(*cl.script);
    if (!file) {
        Log::Errorf("cannot read script {}", *cl.script);
        return kSetupError;
    }
    return driver.Run(file);
}

}  // namespace fo
