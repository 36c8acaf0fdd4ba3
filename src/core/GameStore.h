#pragma once
// The game's persistent key-value store, from the engine's service locator. Every scene that
// saves needs one: a missing store is a set-up fault of the runtime, and going on would lose
// the player's progress, so it stops the program with a message naming the fix.

#include "platform/store/KeyValueStore.h"

#include <string_view>

namespace fo {
class Engine;
}

// `who` names the component that needed it, for the message.
fo::KeyValueStore& GameStore(fo::Engine& engine, std::string_view who);
