/*
 * Flips the zoom flag before raising its event, so listeners already see the new state; resetting
 * raises nothing.
 */
#include "controls/RemoteWeaponButtons.h"

void RemoteWeaponButtons::Start() {
    if (!zoomToggled) {
        zoomToggled = std::make_shared<fo::Event<>>();
    }
}

void RemoteWeaponButtons::ZoomPressed() {
    isZoomPressed = !isZoomPressed;
    if (zoomToggled) {
        zoomToggled->Invoke();
    }
}

void RemoteWeaponButtons::ResetInput() {
    isFirePressed = false;
    isZoomPressed = false;
}
