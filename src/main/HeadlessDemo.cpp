/*
 * Loads scene 0 if there is one, then steps the engine in fixed frames of 1/60 s until the
 * requested time is used up or the game asks to quit, logging progress every 5 s; both endings
 * return 0.
 */
#include "main/HeadlessDemo.h"

#include "main/Runtime.h"
#include "platform/engine/Log.h"

#include <cmath>

namespace fo {
namespace {

constexpr double kFrameStep = 1.0 / 60.0;
constexpr double kReportEvery = 5.0;

}  // namespace

int RunHeadlessDemo(Runtime& runtime, double seconds) {
    Engine& engine = runtime.engine();
    if (engine.scenes().ByIndex(0)) {
        engine.LoadScene(0);
    } else {
        Log::Warning("no start-up scene is registered in this build; the loop runs empty");
    }
    double next = kReportEvery;
    const double start = engine.time().realtimeSinceStartup;
    // The 1e-9 absorbs rounding in the summed steps: 30 s is 1800 frames, and a sum a hair under
    // 30 would otherwise run one more.
    while (engine.time().realtimeSinceStartup - start < seconds - 1e-9) {
        engine.AdvanceFrames(1, kFrameStep);
        const double elapsed = engine.time().realtimeSinceStartup - start;
        if (elapsed + 1e-9 >= next) {
            Log::Infof("demo {:.0f}/{:.0f} s: scene \"{}\", {} objects at the root, frame {}",
                       elapsed, seconds, engine.ActiveSceneName(), engine.roots().size(),
                       engine.time().frameCount);
            // A frame is far shorter than the interval, so one addition keeps up.
            next += kReportEvery;
        }
        if (runtime.app().QuitRequested()) {
            Log::Info("the game asked to quit");
            break;
        }
    }
    Log::Infof("headless demo finished after {} frames", engine.time().frameCount);
    return 0;
}

}  // namespace fo
