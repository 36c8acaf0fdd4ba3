/*
 * Sets up a run in a window and hands it to the benchmark, the autopilot, the script runner or
 * interactive play, in that order of precedence. The runtime is created first because the front
 * end is opened on its engine and app. Apart from the benchmark, each kind of run starts a
 * recording before it plays and passes its exit code through the recording's Finish.
 */
#include "main/DesktopSession.h"

#include "frontend/DesktopFrontEnd.h"
#include "frontend/SdlAudioBackend.h"
#include "main/AutopilotRun.h"
#include "main/CommandLine.h"
#include "main/RenderBench.h"
#include "main/RunRecording.h"
#include "main/ScriptRun.h"
#include "platform/engine/Log.h"

namespace fo {
namespace {

constexpr int kSetupError = 2;

}  // namespace

std::optional<int> RunDesktop(const CommandLine& cl, RuntimeOptions options) {
    // The optionals count by being present, not by their value. `options` is the function's own
    // copy, so the caller's stays as it was for a headless run afterwards.
    const bool scripted = cl.script || cl.benchRenderSeconds || cl.autopilot;
    options.deterministic = scripted;
    if (!scripted) {
        // A player at the desktop follows links in the desktop's browser; scripts only log them.
        options.startPrograms = true;
        // Scripts stay silent and exact; play goes to the speakers when there are any.
        options.makeAudioBackend = []() -> std::unique_ptr<AudioBackend> {
            std::string why;
            auto sound = frontend::SdlAudioBackend::Open(&why);
            if (!sound) {
                Log::Warningf("{}; playing without sound", why);
            }
            return sound;
        };
    }
    std::string error;
    auto runtime = Runtime::Create(options, &error);
    if (!runtime) {
        Log::Error(error);
        return kSetupError;
    }
    frontend::WindowOptions window;
    window.width = cl.windowWidth;
    window.height = cl.windowHeight;
    window.fullscreen = cl.fullscreen;
    // Declared after `runtime`, so it is destroyed before the engine and app it was opened on.
    auto frontEnd =
        frontend::DesktopFrontEnd::Open(runtime->engine(), runtime->app(), window, &error);
    if (!frontEnd) {
        Log::Warningf("{}; running without a window", error);
        return std::nullopt;
    }
    Log::Infof("Field Ops {} in a window, saves in {}", FIELDOPS_VERSION, options.dataDir.string());
    // Returns before the recording starts, so a benchmark run is not recorded.
    if (cl.benchRenderSeconds) {
        return BenchRender(*runtime, *frontEnd, *cl.benchRenderSeconds);
    }
    RunRecording recording;
    if (!recording.Start(*runtime, cl)) {
        return kSetupError;
    }
    if (cl.autopilot) {
        // Every frame the bot plays is drawn, so the window shows it playing.
        frontEnd->PresentEveryFrame(true);
        return recording.Finish(RunAutopilot(*runtime, cl));
    }
    if (cl.script) {
        frontEnd->PresentEveryFrame(true);
        return recording.Finish(
            RunScript(*runtime, cl, &recording,
                      [&frontEnd](const std::string& file) { return frontEnd->Screenshot(file); }));
    }
    // The autopilot loads the first scene itself; interactive play needs it loaded here, after the
    // recording has started.
    if (runtime->engine().scenes().ByIndex(0)) {
        runtime->engine().LoadScene(0);
    }
    return recording.Finish(frontEnd->RunInteractive());
}

}  // namespace fo
