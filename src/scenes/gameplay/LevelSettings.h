#pragma once
// The level's share of the player's settings: the settings object that applies the stored
// sound, music (the level music) and quality when the level starts, and the back key that
// opens the pause panel.

namespace fo {
class Engine;
}

struct GameplayHud;

void BuildLevelSettings(fo::Engine& e, const GameplayHud& hud);
