#pragma once
// Plays a recorded run back on an engine set up as the recording's header says (seed, local
// clock, store; main/ReplayRun does that): each frame at its recorded time, the rig's input
// and the app events between frames, each script command run again and its frames and
// outcome checked, each expectation asked again. Then the end: the frame count, the final
// scene and the whole store are compared with the recording.

#include "automation/ReplayFile.h"

#include <string>
#include <vector>

namespace fo {
class Engine;
class KeyValueStore;
namespace touch {
class TouchInput;
}
}  // namespace fo

namespace fo::automation {

struct ReplayVerdict {
    bool same = true;
    std::string message;  // where the replay first went another way, or what matched
};

ReplayVerdict PlayReplay(Engine& engine, touch::TouchInput& rig, KeyValueStore& store,
                         const Replay& replay);

// The first key (in key order) that differs between two stores, described, or "".
std::string FirstStoreDifference(const std::vector<StoreEntry>& recorded,
                                 const std::vector<StoreEntry>& replayed);

}  // namespace fo::automation
