#pragma once
// The input state the kit's player, movement, weapons and camera read every frame. The game's
// input reader (InputControl) derives from this and fills it from the touch-input rig; the
// kit only ever sees this base.

#include "platform/engine/Component.h"
#include "platform/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <optional>

namespace fo::kit {

class PlayerInput : public Component {
public:
    bool fireHold = false;
    bool firePress = false;
    bool fireModePress = false;
    bool sprintHold = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool useHold = false;
    bool grenadeHold = false;
    bool reloadPress = false;  // reload the current weapon now, before its magazine runs dry
    float deadzone = 0.2f;
    glm::vec2 moveInput{0.0f, 0.0f};
    float moveX = 0.0f;
    float moveY = 0.0f;
    float lookX = 0.0f;
    float lookY = 0.0f;
    bool selectNextPress = false;
    bool selectPrevPress = false;

    // Called by the kit's player every physics step with the aim ray's result (camera
    // position along the weapon's aim, reach distance plus height offset, the aim mask).
    // The game's automatic fire decides the fire state here.
    virtual void OnAimRay(const std::optional<RaycastHit>& /*hit*/) {}
};

}  // namespace fo::kit
