/*
 * Turns and moves the player once per frame in a fixed order: Look sets the angles, Walk moves
 * along the newly turned axes and records speed and ground contact, Zoom eases the camera, and
 * Footsteps uses what Walk recorded. yaw_ and pitch_ are the source of truth: ApplyAngles writes
 * them over the transforms, so a rotation set elsewhere lasts only until the next Look. Walk
 * carries fallSpeed_ and grounded_ between frames, so each move depends on the contact found by
 * the previous one.
 */
#include "platform/fpskit/player/FirstPersonMovement.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/PlayClipAtPoint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/PlayerInput.h"
#include "platform/fpskit/player/Player.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Camera.h"

#include <algorithm>
#include <cmath>

namespace fo::kit {
namespace {

// fmod keeps the sign of its input, so negatives need the extra turn: -30 becomes 330, and 370
// becomes 10.
float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// Euler angles come back in [0, 360); pitch is wanted in [-180, 180).
float SignedDegrees(float degrees) {
    // A camera tilted up by 10 degrees reads as 350 and becomes -10; left at 350, the pitch clamp
    // would throw the view down to maxPitch.
    return degrees >= 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

// Adopts the placed rotation, so the first Look continues from it instead of snapping to zero.
void FirstPersonMovement::Start() {
    yaw_ = transform().EulerAngles().y;
    if (auto* player = GetComponent<Player>(); player && player->camera) {
        pitch_ = SignedDegrees(player->camera->transform().LocalEulerAngles().x);
    }
}

void FirstPersonMovement::Update() {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    auto* player = GetComponent<Player>();
    auto* in = GetComponent<PlayerInput>();
    if (dt <= 0.0f || !in || (player && player->dead())) {
        // Cleared so lastSpeed() does not keep reporting the last walking speed while nothing
        // moves.
        lastSpeed_ = 0.0f;
        return;
    }
    Look(in->lookX, in->lookY);
    Walk({in->moveX, in->moveY}, in->sprintHold, dt);
    Zoom(in->zoomHold, in->zoomPress, dt);
    Footsteps(dt);
}

void FirstPersonMovement::Footsteps(float dt) {
    if (!grounded_ || lastSpeed_ <= 0.0f) {
        return;
    }
    stride_ += lastSpeed_ * dt;
    if (stride_ < strideLength) {
        return;
    }
    // Keeps the remainder so steps stay evenly spaced: a stride_ of 1.69 with a length of 1.6
    // carries 0.09 over.
    stride_ -= strideLength;
    ++footsteps_;
    auto* clips = engine().services().Get<ClipLibrary>();
    if (clips && engine().services().Get<AudioSystem>() && clips->Has(footstepClip)) {
        PlayClipAtPoint(engine(), clips->Get(footstepClip), transform().Position());
    }
}

void FirstPersonMovement::LookAt(const glm::vec3& point) {
    auto* player = GetComponent<Player>();
    const glm::vec3 eye = player ? player->AimOrigin() : transform().Position();
    const glm::vec3 to = point - eye;
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    if (flat < 1e-5f && std::abs(to.y) < 1e-5f) {
        return;
    }
    // With x first, yaw is 0 towards +Z and 90 towards +X.
    yaw_ = WrapDegrees(glm::degrees(std::atan2(to.x, to.z)));
    // Positive pitch looks down.
    pitch_ = std::clamp(glm::degrees(std::atan2(-to.y, flat)), minPitch, maxPitch);
    ApplyAngles();
}

void FirstPersonMovement::Look(float lookX, float lookY) {
    // Not scaled by dt, since the input is already a per-frame delta.
    yaw_ = WrapDegrees(yaw_ + lookX * lookSensitivity);
    // Pushing the look input up raises the view, which is a negative pitch.
    pitch_ = std::clamp(pitch_ - lookY * lookSensitivity, minPitch, maxPitch);
    ApplyAngles();
}

void FirstPersonMovement::ApplyAngles() {
    transform().SetEulerAngles({0.0f, yaw_, 0.0f});
    if (auto* player = GetComponent<Player>(); player && player->camera) {
        player->camera->transform().SetLocalEulerAngles({pitch_, 0.0f, 0.0f});
    }
}

void FirstPersonMovement::Walk(glm::vec2 stick, bool sprint, float dt) {
    const float length = glm::length(stick);
    // Stops diagonals from being faster: (1, 1) has length 1.41 and is scaled back to 1, while a
    // half-pushed stick keeps its slower speed.
    if (length > 1.0f) {
        stick /= length;
    }
    const float speed = sprint ? sprintSpeed : walkSpeed;
    const glm::vec3 forward = transform().Forward();
    const glm::vec3 right = transform().Right();
    glm::vec3 flat = (glm::vec3(forward.x, 0.0f, forward.z) * stick.y +
                      glm::vec3(right.x, 0.0f, right.z) * stick.x) *
                     speed;
    lastSpeed_ = glm::length(flat);

    auto* controller = GetComponent<CharacterController>();
    // Without a controller in the physics world the player slides along the flat direction, with
    // no gravity or collision.
    if (!controller || !controller->InWorld()) {
        transform().Translate(flat * dt);
        return;
    }
    // Keep a small downward pull on the ground so isGrounded stays true.
    fallSpeed_ = grounded_ ? gravity * 0.1f : fallSpeed_ + gravity * dt;
    // fallSpeed_ is positive downwards, hence the minus sign. With gravity 20 the grounded pull is
    // 2 units per second, and airborne frames add 20 * dt to it.
    const unsigned flags = controller->Move((flat + glm::vec3(0.0f, -fallSpeed_, 0.0f)) * dt);
    grounded_ = (flags & CollisionFlags::kBelow) != 0;
    if (grounded_) {
        fallSpeed_ = 0.0f;
    }
}

void FirstPersonMovement::Zoom(bool hold, bool press, float dt) {
    zoomed_ = zoomToggles ? (press ? !zoomed_ : zoomed_) : hold;
    auto* player = GetComponent<Player>();
    if (!player || !player->camera) {
        return;
    }
    Camera& eye = *player->camera;
    const float target = zoomed_ ? zoomFieldOfView : normalFieldOfView;
    // The cap prevents overshoot on long frames: at zoomSpeed 8, a dt of 0.025 covers a fifth of
    // the gap (60 to 54 when heading for 30), and from 0.125 up it lands on the target.
    const float t = std::min(1.0f, zoomSpeed * dt);
    eye.fieldOfView += (target - eye.fieldOfView) * t;
}

}  // namespace fo::kit
