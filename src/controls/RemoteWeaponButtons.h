#pragma once
// The on-screen relay of the remote-detonator weapon: its fire and zoom buttons set the
// flags the kit's detonator reads every frame (it fires while isFirePressed is set). One per
// scene, published as `_instance` before its first frame; the next scene's replaces it.

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/fpskit/weapons/RemoteWeaponInput.h"

#include <memory>

class RemoteWeaponButtons : public fo::kit::RemoteWeaponInput {
public:
    // isFirePressed and isZoomPressed are RemoteWeaponInput's.
    bool isCrouched = false;  // never set
    static inline fo::Ref<RemoteWeaponButtons> _instance;
    // Raised by ZoomPressed; its listeners come from the scene. Made at start when the scene
    // gave none.
    std::shared_ptr<fo::Event<>> m_MyEvent;

    void FirePressed() { isFirePressed = true; }
    void FirePUnressed() { isFirePressed = false; }
    void ZoomPressed();
    void ResetInput();
    // Bound to scene buttons that do nothing in this game.
    void Crouched() {}
    void PurchaseBullet() {}
    void PurchaseGernades() {}

    std::string TypeName() const override { return "RemoteWeaponButtons"; }

protected:
    void Start() override;
};
