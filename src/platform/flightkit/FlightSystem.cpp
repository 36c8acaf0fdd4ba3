/*
 * Turns held pilot input into motion once a frame: throttle changes the speed, then the turn is
 * applied, then the move follows the new heading.
 */
#include "platform/flightkit/FlightSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/flightkit/WeaponController.h"

#include <algorithm>

namespace fo::flight {

void FlightSystem::FindWeapons() {
    // Keeps a controller already set, so the second call from Start only fills a reference still
    // empty after Awake.
    if (!WeaponControl) {
        WeaponControl =
            Ref<WeaponController>(gameObject().GetComponentInChildren<WeaponController>(true));
    }
}

void FlightSystem::SetControls(float pitch, float yaw, float roll, float throttle) {
    steer_ = glm::clamp(glm::vec3(pitch, yaw, roll), glm::vec3(-1.0f), glm::vec3(1.0f));
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
}

void FlightSystem::Update() {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    if (dt <= 0.0f) {
        return;
    }
    speed = std::clamp(speed + throttle_ * acceleration * dt, minSpeed, maxSpeed);
    transform().Rotate(steer_ * turnRates * dt);
    transform().Translate(transform().Forward() * speed * dt);
}

}  // namespace fo::flight
