/*
 * Wraps an optional InputRecorder around one run. When no recording is asked for, recorder_ stays
 * null, so Watch does nothing and Finish hands the exit code back unchanged.
 */
#include "main/RunRecording.h"

#include "main/CommandLine.h"
#include "main/Runtime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace fo {
namespace {

constexpr int kSetupError = 2;

}  // namespace

bool RunRecording::Start(Runtime& runtime, const CommandLine& cl) {
    if (!cl.record) {
        return true;
    }
    automation::RecordingSetup setup;
    setup.file = *cl.record;
    setup.contentDir = cl.contentDir;
    setup.build = FIELDOPS_VERSION;
    // A run without a seed option is recorded with Random::kDefaultSeed, so setup.seed is set
    // either way.
    setup.seed = cl.seed.value_or(Random::kDefaultSeed);
    std::string error;
    recorder_ = automation::InputRecorder::Start(runtime.engine(), runtime.touch(), runtime.store(),
                                                 runtime.localClock(), setup, &error);
    if (!recorder_) {
        Log::Error(error);
        return false;
    }
    return true;
}

void RunRecording::Watch(automation::Driver& driver) {
    if (recorder_) {
        recorder_->Watch(driver);
    }
}

int RunRecording::Finish(int exitCode) {
    if (!recorder_) {
        return exitCode;
    }
    std::string error;
    const bool written = recorder_->Finish(exitCode, &error);
    // Dropped even when the write failed, so a second Finish just returns its argument.
    recorder_.reset();
    // A failed write replaces the run's own exit code.
    if (!written) {
        Log::Error(error);
        return kSetupError;
    }
    return exitCode;
}

}  // namespace fo
