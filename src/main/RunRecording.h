#pragma once
// --record FILE around one run of the game: it starts with the run, hears its script, and
// ends with the run's exit code.

#include "automation/InputRecorder.h"

#include <memory>

namespace fo {

class Runtime;
struct CommandLine;

class RunRecording {
public:
    // Starts recording when the command line asks for it; false (logged) when it cannot.
    bool Start(Runtime& runtime, const CommandLine& cl);
    void Watch(automation::Driver& driver);
    // The run's exit code, or 2 when the recording could not be written in full.
    int Finish(int exitCode);

private:
    std::unique_ptr<automation::InputRecorder> recorder_;
};

}  // namespace fo
