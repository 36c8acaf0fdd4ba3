/*
 * Plays a plan of levels with the bot, one fixed frame at a time, and turns its reports into an
 * exit code. The bot's Step and the engine's frame alternate until the bot is done, the game asks
 * to quit or the game time runs out. All three ways out lead to the same count of completed
 * levels.
 */
#include "main/AutopilotRun.h"

#include "automation/bot/Autopilot.h"
#include "main/CommandLine.h"
#include "main/Runtime.h"
#include "platform/engine/Log.h"

#include <iostream>

namespace fo {
namespace {

constexpr int kSetupError = 2;
constexpr double kFrameStep = 1.0 / 60.0;

}  // namespace

int RunAutopilot(Runtime& runtime, const CommandLine& cl) {
    std::string error;
    auto profiles = LoadBotProfiles(cl.contentDir, &error);
    if (!profiles) {
        Log::Error(error);
        return kSetupError;
    }
    auto profile = profiles->find(cl.autopilotProfile);
    if (profile == profiles->end()) {
        Log::Errorf("bot.json has no profile \"{}\"", cl.autopilotProfile);
        return kSetupError;
    }
    Engine& engine = runtime.engine();
    if (engine.scenes().ByIndex(0)) {
        engine.LoadScene(0);
    }
    automation::AutopilotPlan plan;
    plan.levels = cl.autopilotLevels;
    plan.difficulty = cl.autopilotDifficulty;
    plan.runs = cl.autopilotRuns;
    automation::Autopilot bot(engine, profile->second, plan);
    // Called with a report as the bot produces it; std::endl flushes, so a reader on a pipe gets
    // the line at once.
    bot.onReport = [&](const automation::LevelReport& report) {
        if (cl.json) {
            std::cout << report.ToJson().dump() << std::endl;
        } else {
            std::cout << report.ToLine() << std::endl;
        }
    };
    // The whole plan may take this much game time before the bot gives up.
    const double most = 1200.0 * static_cast<double>(plan.levels.size()) * plan.runs + 120.0;
    // The limit is measured from here, so time the engine has already counted does not use it up.
    // Three levels with two runs each may take 1200 * 3 * 2 + 120 = 7320 seconds.
    const double start = engine.time().realtimeSinceStartup;
    while (bot.Step(static_cast<float>(kFrameStep))) {
        engine.AdvanceFrames(1, kFrameStep);
        if (runtime.app().QuitRequested()) {
            Log::Info("autopilot: the game asked to quit");
            break;
        }
        if (engine.time().realtimeSinceStartup - start > most) {
            Log::Error("autopilot: out of time");
            break;
        }
    }
    if (!bot.stoppedBecause().empty()) {
        Log::Errorf("autopilot stopped: {}", bot.stoppedBecause());
    }
    int completed = 0;
    for (const auto& report : bot.reports()) {
        completed += report.outcome == "complete" ? 1 : 0;
    }
    const int planned = static_cast<int>(plan.levels.size());
    Log::Infof("autopilot: {} of {} levels complete", completed, planned);
    // With levels 1-3 planned, three complete reports give 0 and two give 1.
    return completed >= planned ? 0 : 1;
}

}  // namespace fo
