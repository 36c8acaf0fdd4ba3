/*
 * Runs a recording's steps on a live engine and reports the first point where the outcome departs
 * from it. PlayReplay passes the steps in file order to a Player, which moves the deterministic
 * clock and ticks the engine for frames, forwards input and app events, and executes script words
 * through its own Driver. An empty answer means the step matched; any other text ends the replay.
 * After the last step the frame count, the scene and the store are compared, in that order.
 */
#include "automation/ReplayPlayer.h"

#include "automation/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/touchinput/TouchInput.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <map>
#include <sstream>

namespace fo::automation {
namespace {

using Kind = ReplayStep::Kind;

std::string Describe(const StoreEntry& e) {
    if (e.Type() == StoreValueType::Int) {
        return fmt::format("int {}", std::get<std::int32_t>(e.value));
    }
    return fmt::format("float {}", std::get<float>(e.value));
}

// The type counts as well as the number, so int 1 and float 1 differ. Comparing bits also tells
// 0.0 from -0.0.
bool SameValue(const StoreEntry& a, const StoreEntry& b) {
    if (a.Type() != b.Type()) {
        return false;
    }
    if (a.Type() == StoreValueType::Int) {
        return std::get<std::int32_t>(a.value) == std::get<std::int32_t>(b.value);
    }
    // Bit for bit: a replay is exact, and a saved NaN must match itself.
    return std::bit_cast<std::uint32_t>(std::get<float>(a.value)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(b.value));
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) {
        text += (text.empty() ? "" : " ") + w;
    }
    return text;
}

class Player {
public:
    Player(Engine& engine, touch::TouchInput& rig)
        : engine_(engine),
          rig_(rig),
          driver_(engine, quiet_, false),
          clock_(dynamic_cast<DeterministicClock*>(&engine.clock())) {}

    // "" when the step went as recorded, else how it did not.
    std::string Run(const ReplayStep& step) {
        switch (step.kind) {
            case Kind::Frame:
                return Frame(step.now);
            case Kind::Input:
                // Input and app events have no recorded outcome to compare. A wrong effect shows
                // up later, in a command, a check or the final state.
                rig_.Apply(step.input);
                return {};
            case Kind::AppPause:
                engine_.SetApplicationPause(step.on);
                return {};
            case Kind::AppFocus:
                engine_.SetApplicationFocus(step.on);
                return {};
            case Kind::Command:
            case Kind::Check:
                return Line(step);
        }
        return {};
    }

private:
    std::string Frame(double now) {
        if (!clock_) {
            return "the engine does not run on the deterministic clock";
        }
        // Commands run frames of their own and may have moved the clock. With the clock at 1.5 s,
        // a frame at 1.25 s is refused, while one at exactly 1.5 s runs.
        if (now < clock_->Now()) {
            return fmt::format("a frame at {} s comes before the clock's {} s", now, clock_->Now());
        }
        // The clock moves before the tick, so that the engine's frame runs at the recorded time.
        clock_->AdvanceTo(now);
        engine_.Tick();
        return {};
    }

    std::string Line(const ReplayStep& step) {
        const std::int64_t before = engine_.time().frameCount;
        const Outcome outcome = driver_.Execute(step.words);
        const bool ok = outcome.kind == Outcome::Kind::Ok;
        // The frames this line ran itself: a count going from 100 to 112 gives 12.
        const std::int64_t frames = engine_.time().frameCount - before;
        // Tested before the outcomes are compared: a malformed line is not ok either, so it would
        // pass for a recorded failure.
        if (outcome.kind == Outcome::Kind::Malformed) {
            return fmt::format("\"{}\" is not a command this build runs: {}", Joined(step.words),
                               outcome.message);
        }
        // A command or check that failed in the recording has to fail again; passing now is a
        // difference too.
        if (ok != step.ok) {
            return fmt::format("\"{}\" {} (recorded: {}){}", Joined(step.words),
                               ok ? "passed" : "failed", step.ok ? "passed" : "failed",
                               outcome.message.empty() ? "" : ": " + outcome.message);
        }
        // Only commands are held to a frame count, since a check's line in the file has none.
        if (step.kind == Kind::Command && frames != step.frames) {
            return fmt::format("\"{}\" ran {} frames (recorded: {})", Joined(step.words), frames,
                               step.frames);
        }
        return {};
    }

    Engine& engine_;
    touch::TouchInput& rig_;
    // Must stay above driver_: members are built in the order they are declared, and driver_ is
    // given this stream.
    std::ostringstream quiet_;
    Driver driver_;
    // Null when the engine runs on another kind of clock; the first Frame step then reports it.
    DeterministicClock* clock_;
};

}  // namespace

std::string FirstStoreDifference(const std::vector<StoreEntry>& recorded,
                                 const std::vector<StoreEntry>& replayed) {
    // The maps sort by key, so the order of the entries in either store does not matter. If a key
    // comes twice, its last entry counts. The pointers refer into the two arguments.
    std::map<std::string, const StoreEntry*> then;
    std::map<std::string, const StoreEntry*> now;
    for (const auto& e : recorded) {
        then[e.key] = &e;
    }
    for (const auto& e : replayed) {
        now[e.key] = &e;
    }
    auto a = then.begin();
    auto b = now.begin();
    while (a != then.end() || b != now.end()) {
        // The two sorted maps are walked side by side. Recorded {a, c} against replayed {b, c}
        // stops here at once: a is smaller than b, so the replay cannot have it further on.
        if (b == now.end() || (a != then.end() && a->first < b->first)) {
            return fmt::format("\"{}\": recorded {}, missing in the replay", a->first,
                               Describe(*a->second));
        }
        if (a == then.end() || b->first < a->first) {
            return fmt::format("\"{}\": not in the recording, the replay has {}", b->first,
                               Describe(*b->second));
        }
        // Both iterators are valid here and stand on the same key, so only the values are left to
        // compare.
        if (!SameValue(*a->second, *b->second)) {
            return fmt::format("\"{}\": recorded {}, the replay has {}", a->first,
                               Describe(*a->second), Describe(*b->second));
        }
        ++a;
        ++b;
    }
    return {};
}

ReplayVerdict PlayReplay(Engine& engine, touch::TouchInput& rig, KeyValueStore& store,
                         const Replay& replay) {
    Player player(engine, rig);
    for (const ReplayStep& step : replay.steps) {
        // Stops at the first difference, because later steps would run on a state the recording
        // never had.
        if (std::string why = player.Run(step); !why.empty()) {
            return {false, fmt::format("the replay went another way at line {} (frame {}): {}",
                                       step.line, engine.time().frameCount, why)};
        }
    }
    const ReplayEnd& end = replay.end;
    // The engine's total is compared, so frames run before the first step count too.
    if (engine.time().frameCount != end.frames) {
        return {false, fmt::format("the replay ran {} frames, the recording {}",
                                   engine.time().frameCount, end.frames)};
    }
    if (engine.ActiveSceneName() != end.scene) {
        return {false, fmt::format("the replay ends in scene \"{}\", the recording in \"{}\"",
                                   engine.ActiveSceneName(), end.scene)};
    }
    if (std::string diff = FirstStoreDifference(end.store, store.Entries()); !diff.empty()) {
        return {false, "the store differs at " + diff};
    }
    // The recorded exit code is only reported here; it is not compared with anything.
    return {true, fmt::format("the replay matches its recording: {} frames, scene \"{}\", {} "
                              "saved keys, recorded exit code {}",
                              end.frames, end.scene, end.store.size(), end.exitCode)};
}

}  // namespace fo::automation
