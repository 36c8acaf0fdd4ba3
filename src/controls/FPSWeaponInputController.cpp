/*
 * Keeps the fire and zoom flags of weapon input, with zoom flipped by each press and announced
 * through an event.
 */
#include "controls/FPSWeaponInputController.h"

void FPSWeaponInputController::Start() {
    _instance = fo::Ref<FPSWeaponInputController>(this);
    if (!m_MyEvent) {
        m_MyEvent = std::make_shared<fo::Event<>>();
    }
}

void FPSWeaponInputController::ZoomPressed() {
    // Flipped before the event is raised, so listeners that read the flag see the new state.
    isZoomPressed = !isZoomPressed;
    if (m_MyEvent) {
        m_MyEvent->Invoke();
    }
}

void FPSWeaponInputController::ResetInput() {
    isFirePressed = false;
    // Zoom is cleared without raising the event, so listeners are not told.
    isZoomPressed = false;
}
