/*
 * Builds a replay from a live run by feeding several sources into one writer. Start writes the
 * header and then hooks into the rig and the engine, Watch adds the driver's script lines, and
 * from then on inputs, frames, app events and lines become steps in the order they happen. The
 * steps share two gates: a count of recorded lines still running, and a flag that Finish sets.
 * Finish closes the step list with the end record, and the destructor unhooks the rig and the
 * engine.
 */
#include "automation/InputRecorder.h"

#include "automation/ContentIdentity.h"
#include "platform/app/LocalClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/touchinput/TouchInput.h"

#include <set>

namespace fo::automation {
namespace {

// Lines whose effect reaches the game only through the rig and the frames, which record
// themselves, or that only look: the recording keeps nothing of the line itself.
const std::set<std::string, std::less<>>& RigLines() {
    static const std::set<std::string, std::less<>> kLines{
        "touch-down", "touch-move", "touch-up",      "drag",      "hold",
        "input",      "key",        "advance",       "frames",    "store-get",
        "store-dump", "tree",       "timescale-get", "screenshot"};
    return kLines;
}

std::int64_t MillisSinceEpoch(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Start(Engine& engine, touch::TouchInput& rig,
                                                    KeyValueStore& store, const LocalClock& clock,
                                                    const RecordingSetup& setup,
                                                    std::string* error) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(engine, rig, store, setup.file));
    if (!recorder->out_) {
        *error = "cannot write the recording " + setup.file.string();
        return nullptr;
    }
    // The header must be written before the rig callback and the engine system are attached below,
    // or a step could land ahead of it.
    ReplayHeader header;
    header.build = setup.build;
    header.seed = setup.seed;
    header.frameStep = setup.frameStep;
    header.localClockMs = MillisSinceEpoch(clock.StartedAt());
    ContentIdentity content = IdentifyContent(setup.contentDir);
    header.contentHash = content.hash;
    header.contentFiles = std::move(content.files);
    header.store = store.Entries();
    recorder->writer_.Header(header);
    // The callback keeps a bare pointer. It stays good when the unique_ptr is moved to the caller,
    // because the object itself does not move, and the destructor clears the callback.
    InputRecorder* self = recorder.get();
    rig.onOutsideInput = [self](const touch::RigInput& input) {
        if (self->Hears()) {
            self->writer_.Step(ReplayStep::Input(input));
        }
    };
    engine.AddSystem(self);
    Log::Infof("recording the run into {}", setup.file.string());
    return recorder;
}

// Members initialize in declaration order, so out_ opens from the file_ member and not from the
// moved-from parameter. The engine and the rig must outlive the recorder, as the destructor calls
// both.
InputRecorder::InputRecorder(Engine& engine, touch::TouchInput& rig, KeyValueStore& store,
                             std::filesystem::path file)
    : engine_(engine), rig_(rig), store_(store), file_(std::move(file)), out_(file_) {}

InputRecorder::~InputRecorder() {
    rig_.onOutsideInput = nullptr;
    engine_.RemoveSystem(this);
    if (!finished_) {
        Log::Warningf("the recording {} has no end record: a replay refuses it", file_.string());
    }
}

bool InputRecorder::Hears() const {
    return quiet_ == 0 && !finished_;
}

void InputRecorder::Watch(Driver& driver) {
    driver.SetLineWatch({.before = [this](const auto& words) { BeforeLine(words); },
                         .after = [this](const auto& words,
                                         const Outcome& outcome) { AfterLine(words, outcome); }});
}

void InputRecorder::BeforeLine(const std::vector<std::string>& words) {
    if (RigLines().contains(words[0])) {
        return;
    }
    // Lines can nest, and only the outermost sets the start frame: quiet_ goes 0, 1, 2 and back,
    // and the inner line is replayed by running the outer one.
    if (quiet_++ == 0) {
        lineStartFrame_ = engine_.time().frameCount;
    }
}

void InputRecorder::AfterLine(const std::vector<std::string>& words, const Outcome& outcome) {
    if (RigLines().contains(words[0])) {
        return;
    }
    // The decrement has to come first in this condition: behind either of the other tests it could
    // be skipped, and quiet_ would no longer match BeforeLine's increment.
    if (--quiet_ > 0 || finished_ || outcome.kind == Outcome::Kind::Malformed) {
        return;
    }
    const bool ok = outcome.kind == Outcome::Kind::Ok;
    if (words[0] == "expect") {
        writer_.Step(ReplayStep::Line(ReplayStep::Kind::Check, 0, ok, words));
    } else {
        // Stores how many frames the line took: started at frame 100 and done at 102, it records
        // 2. Those frames wrote no steps of their own, since OnFrameStart is gated by quiet_.
        writer_.Step(ReplayStep::Line(ReplayStep::Kind::Command,
                                      engine_.time().frameCount - lineStartFrame_, ok, words));
    }
}

void InputRecorder::OnFrameStart(Engine& engine) {
    if (Hears()) {
        writer_.Step(ReplayStep::Frame(engine.time().realtimeSinceStartup));
    }
}

void InputRecorder::OnApplicationPauseAsked(Engine& /*engine*/, bool paused) {
    if (Hears() && !rig_.Feeding()) {
        writer_.Step(ReplayStep::App(ReplayStep::Kind::AppPause, paused));
    }
}

void InputRecorder::OnApplicationFocusAsked(Engine& /*engine*/, bool focused) {
    if (Hears() && !rig_.Feeding()) {
        writer_.Step(ReplayStep::App(ReplayStep::Kind::AppFocus, focused));
    }
}

bool InputRecorder::Finish(int exitCode, std::string* error) {
    if (finished_) {
        return true;
    }
    // Set before the end record is written so that no step can follow it; a second call returns
    // early and writes nothing.
    finished_ = true;
    ReplayEnd end;
    end.frames = engine_.time().frameCount;
    end.exitCode = exitCode;
    end.scene = engine_.ActiveSceneName();
    end.store = store_.Entries();
    writer_.End(end);
    // Buffered output may fail only when it reaches the disk, so the stream is flushed before its
    // state is tested.
    out_.flush();
    if (!out_) {
        *error = "the recording " + file_.string() + " could not be written in full";
        return false;
    }
    Log::Infof("recorded {} frames into {}", engine_.time().frameCount, file_.string());
    return true;
}

}  // namespace fo::automation
