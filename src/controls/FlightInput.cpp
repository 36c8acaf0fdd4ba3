/*
 * Polls the touch rig on each update and turns its buttons and keys into weapon and camera calls.
 * The flight system is looked up once in Start, the rig anew each time.
 */
#include "controls/FlightInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/flightkit/CameraViews.h"
#include "platform/flightkit/FlightSystem.h"
#include "platform/flightkit/WeaponController.h"
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInput.h"

namespace touch = fo::touch;

void FlightInput::Start() {
    flight = fo::Ref<fo::flight::FlightSystem>(GetComponent<fo::flight::FlightSystem>());
}

void FlightInput::Update() {
    touch::TouchInput* rig = touch::TouchInput::Find(engine());
    fo::flight::FlightSystem* system = flight.Get();
    if (!rig || !system) {
        // The flag keeps a lasting fault from logging on every update. If both are missing, the
        // rig is the one named.
        if (!warned_) {
            warned_ = true;
            fo::Log::Errorf("FlightInput on {}: {}", gameObject().Path(),
                            rig ? "no FlightSystem on the object" : "no input rig installed");
        }
        return;
    }
    if (fo::flight::WeaponController* weapons = system->WeaponControl.Get()) {
        // Fire1 is read as held, so launching is asked for on each update while it is down. Fire2
        // is read only as it goes down; otherwise one press would switch weapons repeatedly.
        if (rig->GetButton(touch::kFire1)) {
            weapons->LaunchWeapon();
        }
        if (rig->GetButtonDown(touch::kFire2)) {
            weapons->SwitchWeapon();
        }
    }
    // Kept outside the weapons block, so cameras can be switched without a weapon controller.
    if (rig->GetKeyDown(touch::Key::kC) && views) {
        views->SwitchCameras();
    }
}
