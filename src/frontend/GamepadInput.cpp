/*
 * Feeds one game controller into the touch rig under a source of its own. Events open and close
 * the pad and set buttons as they change, while Update reads sticks and triggers once a frame and
 * turns their positions into axes and held buttons. Start and back are kept aside until
 * TakeBackPress collects them.
 */
#include "frontend/GamepadInput.h"

#include "platform/engine/Log.h"
#include "platform/touchinput/InputNames.h"

#include <SDL.h>

#include <cmath>

namespace fo::frontend {
namespace {

// Degrees of look per second at full deflection, in the mouse axes' units (pixels times the
// mapping's sensitivity): a half turn in about a second and a half.
constexpr float kLookSpeed = 1200.0f * 0.1f;

const char* ButtonTarget(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return touch::kUse;
        case SDL_CONTROLLER_BUTTON_B:
            return touch::kThrowGrenade;
        case SDL_CONTROLLER_BUTTON_X:
            return touch::kFireMode;
        case SDL_CONTROLLER_BUTTON_Y:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return touch::kSelectNextWeapon;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return touch::kSelectPreviousWeapon;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return touch::kSprint;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return touch::kHeal;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return touch::kReload;
        default:
            return nullptr;
    }
}

// SDL's range is -32768 to 32767, so a full negative deflection comes out just below -1;
// ShapeStick clamps it.
float Axis(_SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
}

}  // namespace

GamepadInput::GamepadInput(touch::TouchInput& rig) : rig_(rig), source_(rig.NewSource()) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warningf("no game controller support: {}", SDL_GetError());
    }
}

// The pad is closed before the subsystem it belongs to is shut down.
GamepadInput::~GamepadInput() {
    rig_.ReleaseSource(source_);
    if (pad_) {
        SDL_GameControllerClose(pad_);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Rescales what lies beyond the dead zone to 0..1, so the value does not jump at its edge. With a
// dead zone of 0.2, -0.6 gives 0.4 / 0.8 = 0.5, returned as -0.5.
float GamepadInput::ShapeStick(float raw, float deadZone) {
    const float size = std::abs(raw);
    if (size <= deadZone) {
        return 0.0f;
    }
    return std::copysign(std::min(1.0f, (size - deadZone) / (1.0f - deadZone)), raw);
}

void GamepadInput::OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also announces pads plugged in before the start this way. While one pad is open,
            // others are ignored. Here cdevice.which is a device index; in the removal event it is
            // an instance id, hence the different lookup there.
            if (!pad_) {
                pad_ = SDL_GameControllerOpen(event.cdevice.which);
                if (pad_) {
                    Log::Infof("game controller: {}", SDL_GameControllerName(pad_));
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) ==
                            event.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                ReleaseAll();
                Log::Info("game controller removed");
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
                event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
                // Latched, so a press and release within one poll still counts.
                backPressed_ = backPressed_ || down;
            } else if (const char* target = ButtonTarget(event.cbutton.button)) {
                rig_.SetButton(source_, target, down);
            }
            break;
        }
        default:
            break;
    }
}

void GamepadInput::Update(double frameSeconds) {
    if (!pad_) {
        return;
    }
    rig_.SetAxis(source_, touch::kJoystickMoveX, ShapeStick(Axis(pad_, SDL_CONTROLLER_AXIS_LEFTX)));
    rig_.SetAxis(source_, touch::kJoystickMoveY,
                 -ShapeStick(Axis(pad_, SDL_CONTROLLER_AXIS_LEFTY)));
    const float lookX = ShapeStick(Axis(pad_, SDL_CONTROLLER_AXIS_RIGHTX));
    const float lookY = -ShapeStick(Axis(pad_, SDL_CONTROLLER_AXIS_RIGHTY));
    // Squared for fine aim near the centre; the speed is per second, the axes per frame.
    const auto step = static_cast<float>(kLookSpeed * frameSeconds);
    rig_.AddAxisDelta(touch::kMouseX, lookX * std::abs(lookX) * step);
    rig_.AddAxisDelta(touch::kMouseY, lookY * std::abs(lookY) * step);
    const bool fire = Axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.4f;
    const bool zoom = Axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.4f;
    rig_.SetButton(source_, touch::kFire, fire);
    rig_.SetButton(source_, touch::kFire1, fire);
    rig_.SetButton(source_, touch::kZoom, zoom);
    rig_.SetButton(source_, touch::kFire2, zoom);
}

// On focus loss the owner also stops calling Update, which would otherwise set the sticks and
// triggers again from where they are held.
void GamepadInput::ReleaseAll() {
    rig_.ReleaseSource(source_);
}

bool GamepadInput::TakeBackPress() {
    const bool pressed = backPressed_;
    backPressed_ = false;
    return pressed;
}

}  // namespace fo::frontend
