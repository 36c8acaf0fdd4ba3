#pragma once
// The menu scene (loaded by name at the end of the start-up timeline). Its screens arrive
// with the menu work; for now it holds the canvas they will live on.

namespace fo {
class Engine;
}

inline constexpr int kMenuSceneIndex = 1;
inline constexpr const char* kMenuSceneName = "Menu";

void RegisterMenuScene(fo::Engine& engine);
