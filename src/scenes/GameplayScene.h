#pragma once
// The gameplay scene: one scene serves every level. It builds the map, the player rig, the
// seventeen level content roots (inactive; the layout switches the stored level's on), the
// screens, and the level-run components in the order their start-up needs.

namespace fo {
class Engine;
}

struct GameContent;

inline constexpr int kGameplaySceneIndex = 2;
inline constexpr const char* kGameplaySceneName = "GamePlay";

// Builds from the GameContent service; without it the scene is built empty (logged).
void RegisterGameplayScene(fo::Engine& engine);
void BuildGameplayScene(fo::Engine& engine, const GameContent& content);
