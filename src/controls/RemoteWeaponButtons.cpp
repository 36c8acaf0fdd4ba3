#include "controls/RemoteWeaponButtons.h"

void RemoteWeaponButtons::Start() {
    _instance = fo::Ref<RemoteWeaponButtons>(this);
    if (!m_MyEvent) {
        m_MyEvent = std::make_shared<fo::Event<>>();
    }
}

void RemoteWeaponButtons::ZoomPressed() {
    isZoomPressed = !isZoomPressed;
    if (m_MyEvent) {
        m_MyEvent->Invoke();
    }
}

void RemoteWeaponButtons::ResetInput() {
    isFirePressed = false;
    isZoomPressed = false;
}
