#pragma once
// The fight feedback of the level screen: the red edge flash, the health bar with its
// number and low-health warning, the way to the shooter and the hit mark around the
// crosshair, and the radar, placed by the "indicators" of content/hud.json under the HUD's
// feedback layer, with the component that keeps them current.

#include <vector>

namespace fo {
class Engine;
namespace kit {
class Player;
}
}  // namespace fo

struct GameplayHud;
struct GameContent;
struct HudLayout;
class PlayFeedbackHud;

// Null (with an error logged) when the HUD has no feedback layer.
PlayFeedbackHud* BuildFeedbackHud(fo::Engine& engine, const GameplayHud& hud,
                                  const HudLayout& layout, fo::kit::Player* player,
                                  const GameContent& content);
// The same with the layout the engine's services hold (the shipped hud.json); defaults
// when there is none.
PlayFeedbackHud* BuildFeedbackHud(fo::Engine& engine, const GameplayHud& hud,
                                  fo::kit::Player* player, const GameContent& content);
