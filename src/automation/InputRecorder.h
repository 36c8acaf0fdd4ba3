#pragma once
// Records a run for `--record FILE`: the seed, the content, the local clock and the store it
// starts from, then every frame's time and what came in from outside between frames (the
// rig's touches, axes, buttons and keys, from the window, a script or a bot; the app going to
// the background; a script's commands that change the game, with the frames they ran), and
// at the end the outcome and the whole store. ReplayFile.h has the format.

#include "automation/Driver.h"
#include "automation/ReplayFile.h"
#include "platform/engine/EngineSystem.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fo {
class KeyValueStore;
class LocalClock;
namespace touch {
class TouchInput;
}
}  // namespace fo

namespace fo::automation {

struct RecordingSetup {
    std::filesystem::path file;
    std::filesystem::path contentDir;
    std::string build{};  // the binary's version
    std::uint32_t seed = 0;
    double frameStep = 1.0 / 60.0;
};

class InputRecorder final : public EngineSystem {
public:
    // Starts recording into setup.file; null with why when the file cannot be written.
    static std::unique_ptr<InputRecorder> Start(Engine& engine, touch::TouchInput& rig,
                                                KeyValueStore& store, const LocalClock& clock,
                                                const RecordingSetup& setup, std::string* error);
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder() override;

    // Records the lines this driver runs (their rig input and frames record themselves).
    void Watch(Driver& driver);
    // Writes the end record and the final store; false with why when the file failed.
    bool Finish(int exitCode, std::string* error);

    void OnFrameStart(Engine& engine) override;
    void OnApplicationPauseAsked(Engine& engine, bool paused) override;
    void OnApplicationFocusAsked(Engine& engine, bool focused) override;

private:
    InputRecorder(Engine& engine, touch::TouchInput& rig, KeyValueStore& store,
                  std::filesystem::path file);
    bool Hears() const;
    void BeforeLine(const std::vector<std::string>& words);
    void AfterLine(const std::vector<std::string>& words, const Outcome& outcome);

    Engine& engine_;
    touch::TouchInput& rig_;
    KeyValueStore& store_;
    std::filesystem::path file_;
    std::ofstream out_;
    ReplayWriter writer_{out_};
    int quiet_ = 0;  // inside a recorded line: what it does is replayed by running it again
    std::int64_t lineStartFrame_ = 0;
    bool finished_ = false;
};

}  // namespace fo::automation
