#pragma once
// Runs the automation script the command line names against one run of the game.

#include "automation/Driver.h"

namespace fo {

class Runtime;
class RunRecording;
struct CommandLine;

// The driver's exit code, or 2 when the script cannot be read. With a window open, the
// screenshot hook saves what it shows; a recording hears the script's lines.
int RunScript(Runtime& runtime, const CommandLine& cl, RunRecording* recording,
              automation::Driver::ScreenshotHook screenshot = {});

}  // namespace fo
