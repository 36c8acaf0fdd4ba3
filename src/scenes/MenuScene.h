#pragma once
// The menu scene (build index 1, "Menu", loaded by name at the end of the start-up
// timeline): the main menu with its progress bar and wallet labels, level selection, the
// loading panel that starts the gameplay scene, settings, the daily rewards, the no-network
// panel, the fade picture and the background music, plus the panels later screens fill
// (item store, fortune wheel, weapon shop). Everything hangs under "MenuCanvas", except the
// scene-wide components' own objects.

namespace fo {
class Engine;
}

struct MenuContent;

inline constexpr int kMenuSceneIndex = 1;
inline constexpr const char* kMenuSceneName = "Menu";

// Builds the scene into the engine now (inside a scene load or a test).
void BuildMenuScene(fo::Engine& engine, const MenuContent& content);
// Builds from the MenuContent service when one is provided, else (logged) from the defaults.
void RegisterMenuScene(fo::Engine& engine);
