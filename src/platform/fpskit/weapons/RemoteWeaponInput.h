#pragma once
// The on-screen fire relay the remote detonator reads every frame. The game's
// RemoteWeaponButtons derives from it and sets the flags from its buttons; the detonator
// fires while isFirePressed is set. One per scene (the detonator takes the first it finds).

#include "platform/engine/Component.h"

namespace fo::kit {

class RemoteWeaponInput : public Component {
public:
    bool isFirePressed = false;
    bool isZoomPressed = false;
};

}  // namespace fo::kit
