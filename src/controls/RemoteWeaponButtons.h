#pragma once
// The on-screen relay of the remote-detonator weapon: its fire and zoom buttons set the
// flags the kit's detonator reads every frame (it fires while isFirePressed is set). One per
// scene; the scene hands it to the buttons that drive it.

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/fpskit/weapons/RemoteWeaponInput.h"

#include <memory>

class RemoteWeaponButtons : public fo::kit::RemoteWeaponInput {
public:
    // isFirePressed and isZoomPressed are RemoteWeaponInput's.
    // Raised by ZoomPressed; its listeners come from the scene. Made at start when the scene
    // gave none.
    std::shared_ptr<fo::Event<>> zoomToggled;

    void FirePressed() { isFirePressed = true; }
    void FireReleased() { isFirePressed = false; }
    void ZoomPressed();
    void ResetInput();
    // Bound to scene buttons that do nothing in this game.
    void Crouched() {}
    void PurchaseBullet() {}
    void PurchaseGrenades() {}

    std::string TypeName() const override { return "RemoteWeaponButtons"; }

protected:
    void Start() override;
};
