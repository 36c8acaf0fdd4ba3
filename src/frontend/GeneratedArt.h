#pragma once
// Pictures for the names the game's content asks for until its art exists: a coloured shape
// chosen by what the name says (stars, coins, grenades, health, weapons, locks), so a screen
// reads as the game rather than as missing-picture checkerboards.

#include "platform/ui/SpriteAtlas.h"

#include <string_view>

namespace fo::frontend {

// Adds a generated picture under `name` when the atlas has none; does nothing otherwise.
void ProvideGeneratedArt(SpriteAtlas& atlas, std::string_view name);

}  // namespace fo::frontend
