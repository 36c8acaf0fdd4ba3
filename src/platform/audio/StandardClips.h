#pragma once
// The recipes of the game's standard clips: what each named sound is made of.

#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

namespace fo {

// How to make one named clip. `make` is a pure function: the same samples on every call, in
// any order and on any thread, so a clip may be made whenever it is first wanted.
struct ClipRecipe {
    std::string name;
    AudioClip (*make)() = nullptr;
};

// Every standard clip's recipe; making one costs its length in synthesis (the music most).
std::vector<ClipRecipe> StandardClipRecipes();

// Every standard clip, freshly generated; the same output on every call.
std::vector<AudioClip> MakeStandardClips();

}  // namespace fo
