#pragma once
// The aircraft of flight mode: flies forward along its own +Z at `speed`, turns by the
// pilot's pitch, yaw and roll input, and holds the aircraft's weapon controller
// (WeaponControl, taken from this object or below it when the scene set none).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

namespace fo::flight {

class WeaponController;

class FlightSystem : public Component {
public:
    float speed = 30.0f;     // units per second now
    float minSpeed = 10.0f;  // the throttle moves speed between these
    float maxSpeed = 60.0f;
    float acceleration = 10.0f;       // units per second per second at full throttle
    glm::vec3 turnRates{60, 60, 90};  // pitch, yaw, roll in degrees per second at full input
    Ref<WeaponController> WeaponControl;

    // Each -1..1 (larger values are limited); held until changed.
    void SetControls(float pitch, float yaw, float roll, float throttle = 0.0f);
    glm::vec3 steer() const { return steer_; }
    float throttle() const { return throttle_; }

    std::string TypeName() const override { return "FlightSystem"; }

protected:
    void Awake() override { FindWeapons(); }
    void Start() override { FindWeapons(); }
    void Update() override;

private:
    void FindWeapons();

    glm::vec3 steer_{0.0f};
    float throttle_ = 0.0f;
};

}  // namespace fo::flight
