// fieldops: parses the command line, opens the saves and runs the game, a script or the
// headless demo.

#include "main/AutopilotRun.h"
#include "main/CommandLine.h"
#include "main/DesktopSession.h"
#include "main/HeadlessDemo.h"
#include "main/ReplayRun.h"
#include "main/RunRecording.h"
#include "main/Runtime.h"
#include "main/ScriptRun.h"
#include "platform/app/CpuTime.h"
#include "platform/app/QuitSignals.h"
#include "platform/engine/Log.h"
#include "platform/store/DataDir.h"

#include <optional>

namespace {

// Exit code for a setup problem the player must fix (saves unusable, bad content).
constexpr int kSetupError = 2;

}  // namespace

int main(int argc, char** argv) {
    const double cpuAtMainMs = fo::ReadCpuTimes().processMs;
    fo::CommandLine cl = fo::ParseCommandLine(argc, argv);
    cl.cpuAtMainMs = cpuAtMainMs;
    if (cl.exitCode >= 0) {
        return cl.exitCode;
    }
    fo::DataDirChoice dir = fo::ResolveDataDir(cl.dataDir, fo::SystemEnv);
    if (!dir.error.empty()) {
        fo::Log::Error(dir.error);
        return kSetupError;
    }
    if (auto error = fo::PrepareDataDir(dir.path)) {
        fo::Log::Error(*error);
        return kSetupError;
    }
    // A quit asked by the system or a terminal ends the run as the quit control does, with
    // every save on disk.
    fo::InstallQuitSignalHandlers();
    if (cl.replay) {
        return fo::RunReplay(cl, dir.path);
    }
    fo::RuntimeOptions options;
    options.dataDir = dir.path;
    options.contentDir = cl.contentDir;
    options.seed = cl.seed;
    options.fresh = cl.fresh;
    options.deterministic = true;
    if (!cl.headless) {
        if (std::optional<int> code = fo::RunDesktop(cl, options)) {
            return *code;
        }
    }
    if (cl.benchRenderSeconds) {
        fo::Log::Error("--bench-render needs a window (a display, or xvfb-run)");
        return kSetupError;
    }
    std::string error;
    auto runtime = fo::Runtime::Create(options, &error);
    if (!runtime) {
        fo::Log::Error(error);
        return kSetupError;
    }
    fo::Log::Infof("Field Ops {} with saves in {}", FIELDOPS_VERSION, dir.path.string());
    fo::RunRecording recording;
    if (!recording.Start(*runtime, cl)) {
        return kSetupError;
    }
    if (cl.autopilot) {
        return recording.Finish(fo::RunAutopilot(*runtime, cl));
    }
    const int code = cl.script ? RunScript(*runtime, cl, &recording)
                               : fo::RunHeadlessDemo(*runtime, cl.demoSeconds);
    return recording.Finish(code);
}
