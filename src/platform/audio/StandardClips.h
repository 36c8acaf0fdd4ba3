#pragma once
// The recipes of the game's standard clips: what each named sound is made of.

#include "platform/audio/AudioClip.h"

#include <vector>

namespace fo {

// Every standard clip, freshly generated; the same output on every call.
std::vector<AudioClip> MakeStandardClips();

}  // namespace fo
