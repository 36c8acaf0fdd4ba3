#pragma once
// Walking, sprinting, looking and zooming from the player's input state. Sits on the player
// root next to a CharacterController; turns the root about Y (yaw) and the camera child about
// X (pitch). Moves every frame by the scaled frame time, so nothing moves or turns while the
// game is paused. Stops moving once the player is dead.

#include "platform/engine/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace fo {

class CharacterController;

namespace kit {

class FirstPersonMovement : public Component {
public:
    float walkSpeed = 4.0f;    // units per second at full stick
    float sprintSpeed = 7.0f;  // while sprint is held
    float gravity = 20.0f;     // downward acceleration, units per second squared
    // Degrees turned per unit of look input (look input is a per-frame delta).
    float lookSensitivity = 2.0f;
    float minPitch = -80.0f;  // looking up
    float maxPitch = 80.0f;   // looking down
    float normalFieldOfView = 60.0f;
    float zoomFieldOfView = 30.0f;
    float zoomSpeed = 8.0f;  // how fast the field of view eases, per second
    // Off: zoom while the zoom control is held. On: each press switches zoom.
    bool zoomToggles = false;
    // A footstep sounds every stride walked on the ground.
    float strideLength = 1.6f;
    std::string footstepClip = "Footstep";

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    bool zoomed() const { return zoomed_; }
    bool grounded() const { return grounded_; }
    // Turns at once so the camera looks at the point.
    void LookAt(const glm::vec3& point);
    // Speed (units per second) the last frame moved with, on the ground plane.
    float lastSpeed() const { return lastSpeed_; }
    int footsteps() const { return footsteps_; }

    std::string TypeName() const override { return "FirstPersonMovement"; }

protected:
    void Start() override;
    void Update() override;

private:
    void Look(float lookX, float lookY);
    void Walk(glm::vec2 stick, bool sprint, float dt);
    void Zoom(bool hold, bool press, float dt);
    void ApplyAngles();
    void Footsteps(float dt);

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float fallSpeed_ = 0.0f;
    float lastSpeed_ = 0.0f;
    float stride_ = 0.0f;
    int footsteps_ = 0;
    bool zoomed_ = false;
    bool grounded_ = false;
};

}  // namespace kit
}  // namespace fo
