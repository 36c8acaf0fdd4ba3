#pragma once
// The level screen's touch controls, laid out as on a phone in landscape from the HUD layout
// content: the move stick (left), the look pad (the right half, below the top bar) and the
// buttons for fire (the manual fire button, the gun's and the remote detonator's, which the
// fire-mode rules show and hide), zoom, sprint, use, grenade, heal with its box count, next
// and previous weapon; pause, objectives and the auto-fire switch are placed from the same
// layout. Each control feeds the input rig's named axis or button that the player's input
// reader takes; the remote detonator's fire button feeds the detonator relay; heal runs the
// heal button. All of them sit under the in-play panel, with the scene object names of the
// layout, and the buttons above the look pad, so a touch on a button never turns the view.

#include <map>
#include <string>

class HealButton;
class RemoteWeaponButtons;
class Wallet;
struct GameplayHud;
struct HudLayout;

namespace fo {
class Engine;
namespace kit {
class Player;
struct PlayerRig;
}  // namespace kit
namespace touch {
class VirtualButton;
class VirtualJoystick;
class VirtualTouchpad;
}  // namespace touch
}  // namespace fo

// What the controls act on, handed in by the scene.
struct TouchControlTargets {
    fo::kit::Player* player = nullptr;
    Wallet* wallet = nullptr;
    RemoteWeaponButtons* relay = nullptr;
};

struct TouchControls {
    fo::touch::VirtualJoystick* stick = nullptr;
    fo::touch::VirtualTouchpad* lookPad = nullptr;
    std::map<std::string, fo::touch::VirtualButton*> buttons;  // by object name
    HealButton* heal = nullptr;
};

TouchControls BuildTouchControls(fo::Engine& engine, const GameplayHud& hud,
                                 const HudLayout& layout, const TouchControlTargets& targets);

// The gameplay scene's call: the layout from the engine's services (an error is logged and no
// control is built without one) and the player, wallet and relay the scene made.
void BuildTouchControls(fo::Engine& engine, const GameplayHud& hud,
                        const TouchControlTargets& targets);
