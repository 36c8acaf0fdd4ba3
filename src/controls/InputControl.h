#pragma once
// The player's input reader: every frame it turns the input rig's sticks and buttons into
// the input state the shooter kit's player, movement, weapons and camera read, and every
// physics step it decides automatic fire from what the aim ray hit.
//
// Fire mode: the saved key "Automatic", read on every frame and physics step. 1: the player
// presses no fire button; the aim check fires while the crosshair rests on an enemy. 0:
// "Fire" fires, and the aim check only ever stops firing (the next frame's read rewrites it).
//
// Lives on the player object next to the kit's Player. `automaticToggle` (the automatic-fire
// switch) and `shootButton` (the manual fire button) come from the level's screen; when the
// switch is set at start, InputControl listens to it (OnAutomaticToggled) itself.

#include "platform/engine/Ref.h"
#include "platform/fpskit/PlayerInput.h"

#include <glm/glm.hpp>

#include <optional>

namespace fo {
class GameObject;
class KeyValueStore;
class Toggle;
namespace kit {
class Player;
class WeaponInventory;
}  // namespace kit
namespace touch {
class TouchInput;
}
}  // namespace fo

class InputControl : public fo::kit::PlayerInput {
public:
    // ---- the level screen's fire controls (the input flags are PlayerInput's) -----------
    fo::Ref<fo::Toggle> automaticToggle;
    fo::Ref<fo::GameObject> shootButton;
    // ---- found at start -------------------------------------------------------------------
    // The kit's player on this object, taken at start: whether there is a player and whether
    // it is restarting the level.
    fo::Ref<fo::kit::Player> player;
    // The scene's weapon inventory, found at start unless handed in: the current weapon's
    // effective range bounds automatic fire (no inventory: no bound).
    fo::Ref<fo::kit::WeaponInventory> weapons;

    // Shows the fire mode on the controls: automatic switches the toggle on and hides the
    // manual fire button; otherwise the toggle goes off and the button shows.
    void UpdateAutoFire();
    // The toggle changed: on stores "Automatic" = 1 and hides shootButton, off stores 0 and
    // shows it.
    void OnAutomaticToggled();
    // ResetFireMode once, 1 second of game time from now (waits while the game is paused).
    void ScheduleFireModeReset();
    // "Automatic" = 1, whatever it held.
    void ResetFireMode();

    // The aim check (see AimTarget.h for what the hit means).
    void OnAimRay(const std::optional<fo::RaycastHit>& hit) override;

    // The radial dead zone of the movement stick: readings shorter than `deadzone` give no
    // movement; longer ones keep their direction and rise from 0 at the dead zone to 1 at
    // full deflection. A dead zone of 1 or more leaves no movement at all.
    static glm::vec2 ApplyDeadZone(glm::vec2 stick, float deadzone);

    std::string TypeName() const override { return "InputControl"; }

protected:
    void Start() override;
    void Update() override;

private:
    void ReadInput(fo::touch::TouchInput& rig, int fireMode);
    // "Automatic", or 0 (with an error once) when the scene has no store.
    int FireMode();
    fo::KeyValueStore* Store();
    void ShowShootButton(bool shown);
    // The current weapon's effective range; unbounded without a weapon.
    float EffectiveRange() const;

    bool warnedNoRig_ = false;
    bool warnedNoStore_ = false;
};
