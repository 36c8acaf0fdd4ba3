#pragma once
// An SDL game controller as a third way into the input rig: the left stick moves, the right
// stick looks, the triggers fire and zoom, the face and shoulder buttons do the rest. Pads
// can come and go while the game runs.

#include "platform/touchinput/TouchInput.h"

#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace fo::frontend {

class GamepadInput {
public:
    explicit GamepadInput(touch::TouchInput& rig);
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // Takes pad events (added, removed, buttons); other events are left alone.
    void OnEvent(const SDL_Event& event);
    // Sticks and triggers, read once a frame; the look stick adds to the look like the mouse.
    void Update(double frameSeconds);
    // Lets go of everything (focus lost).
    void ReleaseAll();

    // The pad's back button asks for Esc's pause-or-back; true once per press.
    bool TakeBackPress();

    // A stick reading past the dead zone, rescaled to start at 0 there.
    static float ShapeStick(float raw, float deadZone = 0.18f);

private:
    touch::TouchInput& rig_;
    touch::SourceId source_;
    _SDL_GameController* pad_ = nullptr;
    bool backPressed_ = false;
};

}  // namespace fo::frontend
