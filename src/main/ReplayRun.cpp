/*
 * Plays a recorded run again and reports whether it came out the same. The checks that need no
 * engine come first: the file, its content identity and the build. Then a fresh deterministic
 * runtime is given the recorded seed, clock and store, and only after that is the first scene
 * loaded and the replay played.
 */
#include "main/ReplayRun.h"

#include "automation/ContentIdentity.h"
#include "automation/ReplayFile.h"
#include "automation/ReplayPlayer.h"
#include "main/CommandLine.h"
#include "main/Runtime.h"
#include "platform/engine/Log.h"
#include "platform/store/DataDir.h"

#include <fstream>
#include <system_error>

namespace fo {
namespace {

constexpr int kDiffers = 1;
constexpr int kSetupError = 2;

// The replay's own saves, so a replay never touches the player's: emptied before each
// replay, except the navigation meshes it may reuse.
std::optional<std::string> PrepareReplayDir(const std::filesystem::path& dir) {
    std::error_code ec;
    // The error_code forms do not throw. A directory that does not exist yet sets `ec`, so the
    // loop is skipped and PrepareDataDir takes over.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() != "navmesh") {
            std::filesystem::remove_all(it->path(), ec);
        }
    }
    return PrepareDataDir(dir);
}

void LoadStartStore(KeyValueStore& store, const std::vector<StoreEntry>& entries) {
    // One transaction around all entries, so the starting values are written as a single change.
    store.Transaction([&] {
        for (const StoreEntry& e : entries) {
            if (e.Type() == StoreValueType::Int) {
                store.SetInt(e.key, std::get<std::int32_t>(e.value));
            } else {
                store.SetFloat(e.key, std::get<float>(e.value));
            }
        }
    });
}

}  // namespace

// `cl.replay` must be set, as it is read without a test. Returns 0 for the same outcome, 1 for
// other content or a different outcome, and 2 when the replay could not be set up.
int RunReplay(const CommandLine& cl, const std::filesystem::path& dataDir) {
    const std::string& file = *cl.replay;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Errorf("cannot read the replay {}", file);
        return kSetupError;
    }
    automation::ReplayRead read = automation::ReadReplay(in);
    if (!read.replay) {
        Log::Errorf("the replay {} cannot be played: {}", file, read.error);
        return kSetupError;
    }
    // Refers into `read`, which therefore has to live until the replay has been played.
    const automation::Replay& replay = *read.replay;
    const automation::ContentIdentity recorded{replay.header.contentHash,
                                               replay.header.contentFiles};
    const std::string contentDiff =
        automation::FirstContentDifference(recorded, automation::IdentifyContent(cl.contentDir));
    // Different content ends the run before anything is played, while a different build below
    // earns just a warning.
    if (!contentDiff.empty()) {
        Log::Errorf("the replay {} was recorded with other content than {}: {}", file,
                    cl.contentDir, contentDiff);
        return kDiffers;
    }
    if (replay.header.build != FIELDOPS_VERSION) {
        Log::Warningf("the replay {} was recorded by fieldops {}, this is {}", file,
                      replay.header.build, FIELDOPS_VERSION);
    }
    const std::filesystem::path replayDir = dataDir / "replay";
    if (auto error = PrepareReplayDir(replayDir)) {
        Log::Error(*error);
        return kSetupError;
    }
    RuntimeOptions options;
    options.dataDir = replayDir;
    options.contentDir = cl.contentDir;
    options.seed = replay.header.seed;
    // Starts from an empty store, so the recorded entries loaded below are not mixed with older
    // ones.
    options.fresh = true;
    options.deterministic = true;
    std::string error;
    auto runtime = Runtime::Create(options, &error);
    if (!runtime) {
        Log::Error(error);
        return kSetupError;
    }
    // The header holds milliseconds since the system clock's epoch; set before the first scene
    // loads, so code that reads the local time there sees the recorded time.
    runtime->localClock().StartAt(std::chrono::system_clock::time_point(
        std::chrono::milliseconds(replay.header.localClockMs)));
    LoadStartStore(runtime->store(), replay.header.store);
    Log::Infof("replaying {} ({} steps, {} frames)", file, replay.steps.size(), replay.end.frames);
    Engine& engine = runtime->engine();
    if (engine.scenes().ByIndex(0)) {
        engine.LoadScene(0);
    }
    const automation::ReplayVerdict verdict =
        automation::PlayReplay(engine, runtime->touch(), runtime->store(), replay);
    if (!verdict.same) {
        Log::Error(verdict.message);
        return kDiffers;
    }
    Log::Info(verdict.message);
    return 0;
}

}  // namespace fo
