/*
 * Measures what drawing a frame costs on two screens and prints the spread of each measure. One
 * LevelInPlay drives the game to the menu and later into the level; TimeFrames then alternates
 * untimed game steps with timed draws and collects them in Samples. Report reduces these to
 * medians, 99th percentiles and maxima. The menu's result is printed before the level is entered,
 * so it is still there when the level fails.
 */
#include "main/RenderBench.h"

#include "automation/Driver.h"
#include "automation/FightPilot.h"
#include "frontend/DesktopFrontEnd.h"
#include "main/AllocationCounter.h"
#include "main/Runtime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fo {
namespace {

constexpr int kLevel = 17;

// Parallel columns: index i in every vector belongs to the same frame, as long as Add is the one
// place that appends.
struct Samples {
    std::vector<double> cpuMs, frameMs, draws, stateChanges, uniformSets, programBinds,
        textureBinds, bufferBinds, bufferUploads, allocations;

    void Add(const frontend::DesktopFrontEnd::FrameCost& cost, std::uint64_t allocated) {
        cpuMs.push_back(cost.threadCpuMs);
        frameMs.push_back(cost.wallMs);
        draws.push_back(static_cast<double>(cost.gl.drawCalls));
        stateChanges.push_back(static_cast<double>(cost.gl.StateChanges()));
        uniformSets.push_back(static_cast<double>(cost.gl.uniformSets));
        programBinds.push_back(static_cast<double>(cost.gl.programBinds));
        textureBinds.push_back(static_cast<double>(cost.gl.textureBinds));
        bufferBinds.push_back(static_cast<double>(cost.gl.bufferBinds));
        bufferUploads.push_back(static_cast<double>(cost.gl.bufferUploads));
        allocations.push_back(static_cast<double>(allocated));
    }
};

struct Spread {
    double p50 = 0, p99 = 0, max = 0;
};

// Takes the vector by value because it sorts, and the caller's samples must keep their frame
// order. No samples give all zeros.
Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) {
        return {};
    }
    std::sort(v.begin(), v.end());
    // The position is cut down to a whole index, with no interpolation: for 100 samples p50 is
    // index 49 (from 49.5) and p99 is index 98 (from 98.01).
    auto at = [&v](double q) { return v[static_cast<std::size_t>(q * double(v.size() - 1))]; };
    return {at(0.5), at(0.99), v.back()};
}

// Four significant digits, so 16.6667 prints as 16.67. The doubled braces are fmt's escape for
// literal ones.
std::string Json(const std::vector<double>& v) {
    const Spread s = SpreadOf(v);
    return fmt::format(R"({{"p50": {:.4g}, "p99": {:.4g}, "max": {:.4g}}})", s.p50, s.p99, s.max);
}

void Report(const std::string& label, const Samples& s) {
    const Spread cpu = SpreadOf(s.cpuMs);
    const Spread frame = SpreadOf(s.frameMs);
    const Spread draws = SpreadOf(s.draws);
    const Spread allocations = SpreadOf(s.allocations);
    std::cout << fmt::format(
        "bench-render {}: {} frames; main-thread cpu p50 {:.2f} p99 {:.2f} max {:.2f} ms; "
        "whole frame p50 {:.2f} p99 {:.2f} max {:.2f} ms; {:.0f} draw calls (max {:.0f}), "
        "{:.0f} state changes ({:.0f} uniform sets), {:.0f} buffer uploads, {:.0f} "
        "allocations (max {:.0f}) per frame\n",
        label, s.cpuMs.size(), cpu.p50, cpu.p99, cpu.max, frame.p50, frame.p99, frame.max,
        draws.p50, draws.max, SpreadOf(s.stateChanges).p50, SpreadOf(s.uniformSets).p50,
        SpreadOf(s.bufferUploads).p50, allocations.p50, allocations.max);
    // The Json() results go in without quotes, as nested objects. `label` is quoted but not
    // escaped, so it must hold no quotes or backslashes.
    std::cout << fmt::format(
        R"(bench-render-json {{"screen": "{}", "frames": {}, "cpu_ms": {}, "frame_ms": {}, )"
        R"("draw_calls": {}, "state_changes": {}, "uniform_sets": {}, "program_binds": {}, )"
        R"("texture_binds": {}, "buffer_binds": {}, "buffer_uploads": {}, "allocations": {}}})"
        "\n",
        label, s.cpuMs.size(), Json(s.cpuMs), Json(s.frameMs), Json(s.draws), Json(s.stateChanges),
        Json(s.uniformSets), Json(s.programBinds), Json(s.textureBinds), Json(s.bufferBinds),
        Json(s.bufferUploads), Json(s.allocations));
}

// Frames for `seconds` of real time; `betweenFrames` runs before each, untimed, and false
// from it ends the run as a failure.
bool TimeFrames(Engine& engine, frontend::DesktopFrontEnd& frontEnd, double seconds,
                const std::function<bool()>& betweenFrames, Samples* samples) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    // The limit is tested before a frame and covers the untimed work too, so slow game steps mean
    // fewer samples, and the last frame may run past `seconds`.
    while (std::chrono::duration<double>(Clock::now() - begin).count() < seconds) {
        if (!betweenFrames()) {
            return false;
        }
        engine.AdvanceFrames(1);
        // Read after the engine's frame, so that frame's allocations stay out of the difference.
        // The second reading is taken before Add runs, so the growth of the sample vectors is not
        // counted either. The counter spans all threads, so allocations made elsewhere during the
        // draw are included.
        const std::uint64_t before = HeapAllocationsSoFar();
        const frontend::DesktopFrontEnd::FrameCost cost = frontEnd.DrawTimedFrame();
        samples->Add(cost, HeapAllocationsSoFar() - before);
    }
    return true;
}

// Keeps the game on the screen being measured: Drive runs script lines, Enter starts the level,
// and Step keeps it going between frames.
class LevelInPlay {
public:
    explicit LevelInPlay(Engine& engine) : engine_(engine), driver_(engine, output_, false) {}

    bool Drive(const std::string& lines) {
        std::istringstream in(lines);
        // The driver's output gathers in `output_` over all calls and is not cleared, so the
        // message also shows what earlier lines printed.
        if (driver_.Run(in) != 0) {
            Log::Errorf("the render benchmark could not reach its screen: {}", output_.str());
            return false;
        }
        return true;
    }

    bool Enter() {
        std::string error;
        if (!Drive(fmt::format("level {}\n", kLevel)) ||
            !automation::EnterPlay(driver_, engine_, &error)) {
            Log::Errorf("the render benchmark could not start level {} in play: {}", kLevel, error);
            return false;
        }
        // The pilot starts afresh with each entry into the level, including those made from Step.
        pilot_.StartOver();
        return true;
    }

    // Before each frame: the pilot walks and aims (automatic fire shoots); a level fought to
    // its end is started again. False when the level is not in play.
    bool Step() {
        // Enter runs only when the pilot reports that it has nothing more to do; a restart that
        // fails ends the timing.
        if (!pilot_.Step() && !Enter()) {
            return false;
        }
        // Looked up anew before each frame, since Enter may have loaded the level again and a kept
        // pointer could then be stale.
        GameObject* levels = engine_.Find("Levels");
        if (!levels || !levels->activeInHierarchy()) {
            Log::Errorf("the render benchmark left play: level {}'s \"Levels\" is not active",
                        kLevel);
            return false;
        }
        return true;
    }

private:
    // Members are built in this order: the driver is given `output_` and the pilot `engine_`, so
    // both must stand before their users.
    Engine& engine_;
    std::ostringstream output_;
    automation::Driver driver_;
    automation::FightPilot pilot_{engine_};
};

}  // namespace

int BenchRender(Runtime& runtime, frontend::DesktopFrontEnd& frontEnd, double seconds) {
    Engine& engine = runtime.engine();
    LevelInPlay level(engine);
    // The store values are set before the Menu scene is loaded, so the menu starts with them in
    // place; three frames then pass before timing begins.
    if (!level.Drive(fmt::format("store-set EasyLevelUnlock int {}\nstore-set DontRepeate int 1\n"
                                 "store-set RepeatOnce int 1\nscene Menu\nadvance 3\n",
                                 kLevel))) {
        return 1;
    }
    Samples menu;
    // The callback cannot return false, so there is no result to test here.
    TimeFrames(
        engine, frontEnd, seconds, [] { return true; }, &menu);
    Report("menu", menu);
    if (!level.Enter()) {
        return 1;
    }
    Samples play;
    if (!TimeFrames(
            engine, frontEnd, seconds, [&level] { return level.Step(); }, &play)) {
        return 1;
    }
    Report(fmt::format("level {} in play", kLevel), play);
    return 0;
}

}  // namespace fo
