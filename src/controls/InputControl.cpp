/*
 * Copies the touch rig's axes and buttons into the PlayerInput fields on each update, and lets the
 * aim ray drive the fire fields when fire is automatic. The mode lives in the key-value store and
 * is fetched anew by FireMode, so a flipped switch counts from the next read. ReadInput and
 * OnAimRay share fireHold and firePress: in mode 0 the buttons own them, in mode 1 the aim verdict
 * does. Start has to find the player first, as Update reads no input without one.
 */
#include "controls/InputControl.h"

#include "controls/AimTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/store/KeyValueStore.h"
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <limits>

namespace touch = fo::touch;

namespace {

constexpr const char* kAutomaticKey = "Automatic";
constexpr double kResetDelaySeconds = 1.0;

}  // namespace

glm::vec2 InputControl::ApplyDeadZone(glm::vec2 stick, float deadzone) {
    const float r = glm::length(stick);
    // A dead zone of exactly 1 has to leave here, because the scaling below would divide by zero.
    if (r < deadzone || deadzone >= 1.0f) {
        return glm::vec2(0.0f);
    }
    // With a dead zone of 0, a stick at rest gets this far with length 0, and dividing by it would
    // give NaN.
    const glm::vec2 direction = r > 0.00001f ? stick / r : glm::vec2(0.0f);
    // With a dead zone of 0.2, a stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so movement
    // grows from 0 instead of jumping at the edge.
    return direction * ((r - deadzone) / (1.0f - deadzone));
}

void InputControl::Start() {
    player = fo::Ref<fo::kit::Player>(GetComponent<fo::kit::Player>());
    if (!weapons) {
        weapons = engine().FindObjectOfType<fo::kit::WeaponInventory>();
    }
    if (fo::Toggle* toggle = automaticToggle.Get()) {
        // The listener keeps a Ref and tests it at each call, because the toggle may raise its
        // event when this component can no longer be reached.
        fo::Ref<InputControl> self(this);
        toggle->onValueChanged.AddListener([self](bool) {
            if (InputControl* input = self.Get()) {
                input->OnAutomaticToggled();
            }
        });
    }
    UpdateAutoFire();
}

void InputControl::Update() {
    if (!player || player->restarting) {
        // Without this, a fire button held when the restart began would stay held, since ReadInput
        // is skipped.
        fireHold = false;
        return;
    }
    touch::TouchInput* rig = touch::TouchInput::Find(engine());
    if (!rig) {
        if (!warnedNoRig_) {
            warnedNoRig_ = true;
            fo::Log::Error("InputControl: no input rig installed; the player gets no input");
        }
        return;
    }
    ReadInput(*rig, FireMode());
}

void InputControl::ReadInput(touch::TouchInput& rig, int fireMode) {
    const glm::vec2 stick(rig.GetAxis(touch::kJoystickMoveX), rig.GetAxis(touch::kJoystickMoveY));
    moveInput = ApplyDeadZone(stick, deadzone);
    // A stick in the corner can exceed 1: (1, 1) with a dead zone of 0.2 comes out near 1.07 on
    // each axis. moveInput keeps that value; only moveX and moveY are limited.
    moveX = std::clamp(moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveInput.y, -1.0f, 1.0f);
    lookX = rig.GetAxisRaw(touch::kMouseX);
    lookY = rig.GetAxisRaw(touch::kMouseY);
    // In automatic mode the fire fields belong to the aim check.
    if (fireMode == 0) {
        fireHold = rig.GetButton(touch::kFire);
    }
    zoomHold = rig.GetButton(touch::kZoom);
    if (fireMode == 0) {
        firePress = rig.GetButtonDown(touch::kFire);
        fireModePress = rig.GetButtonDown(touch::kFireMode);
    }
    zoomPress = rig.GetButtonDown(touch::kZoom);
    sprintHold = rig.GetButton(touch::kSprint);
    useHold = rig.GetButton(touch::kUse);
    grenadeHold = rig.GetButton(touch::kThrowGrenade);
    reloadPress = rig.GetButtonDown(touch::kReload);
    selectNextPress = rig.GetButtonDown(touch::kSelectNextWeapon);
    selectPrevPress = rig.GetButtonDown(touch::kSelectPreviousWeapon);
}

float InputControl::EffectiveRange() const {
    const fo::kit::WeaponInventory* inventory = weapons.Get();
    const fo::kit::Weapon* weapon = inventory ? inventory->current() : nullptr;
    // Infinity makes the distance test in ClassifyAimHit pass for any finite hit, so no special
    // case is needed there.
    return weapon ? weapon->effectiveRange : std::numeric_limits<float>::infinity();
}

void InputControl::OnAimRay(const std::optional<fo::RaycastHit>& hit) {
    const int fireMode = FireMode();
    switch (ClassifyAimHit(hit, EffectiveRange())) {
        case AimVerdict::Unchanged:
            return;
        case AimVerdict::Fire:
            // In manual mode this clears both fields, and the block at the end puts the buttons'
            // state back.
            fireHold = fireMode == 1;
            firePress = fireMode == 1;
            break;
        case AimVerdict::StopFire:
            fireHold = false;
            firePress = false;
            break;
    }
    // In manual mode the player's own buttons rule: the weapons may read the fields before
    // this frame's input read, so the read's values are restored at once rather than a press
    // being lost to the aim check.
    if (fireMode == 0 && player && !player->restarting) {
        if (fo::touch::TouchInput* rig = fo::touch::TouchInput::Find(engine())) {
            fireHold = rig->GetButton(fo::touch::kFire);
            firePress = rig->GetButtonDown(fo::touch::kFire);
        }
    }
}

// ---- fire mode on the controls ------------------------------------------------------------

void InputControl::UpdateAutoFire() {
    const bool automatic = FireMode() == 1;
    if (fo::Toggle* toggle = automaticToggle.Get()) {
        // Setting it with a notification would run OnAutomaticToggled, which writes the store,
        // although this only displays what is stored.
        toggle->SetIsOnWithoutNotify(automatic);
    }
    ShowShootButton(!automatic);
}

void InputControl::OnAutomaticToggled() {
    fo::Toggle* toggle = automaticToggle.Get();
    if (!toggle) {
        fo::Log::Error("InputControl: AutomaticBtn without _atuomaticBtn set in the scene");
        return;
    }
    if (fo::KeyValueStore* store = Store()) {
        // Only 0 and 1 are written, and the readers compare with exactly those: any other number
        // would enable neither the buttons nor the aim check.
        store->SetInt(kAutomaticKey, toggle->isOn() ? 1 : 0);
    }
    ShowShootButton(!toggle->isOn());
}

void InputControl::ShowShootButton(bool shown) {
    if (fo::GameObject* button = shootButton.Get()) {
        button->SetActive(shown);
    }
}

void InputControl::ScheduleFireModeReset() {
    Invoke(
        "ResetFunction", [this] { ResetFireMode(); }, kResetDelaySeconds);
}

void InputControl::ResetFireMode() {
    if (fo::KeyValueStore* store = Store()) {
        // Changes the stored mode only; the toggle and the fire button follow when UpdateAutoFire
        // next runs.
        store->SetInt(kAutomaticKey, 1);
    }
}

// ---- the store ----------------------------------------------------------------------------

fo::KeyValueStore* InputControl::Store() {
    fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>();
    if (!store && !warnedNoStore_) {
        // The store is looked up on every frame and physics step, so the flag keeps a scene
        // without one from filling the log.
        warnedNoStore_ = true;
        fo::Log::Error("InputControl: no store service; fire mode reads as manual");
    }
    return store;
}

int InputControl::FireMode() {
    const fo::KeyValueStore* store = Store();
    return store ? store->GetInt(kAutomaticKey, 0) : 0;
}
