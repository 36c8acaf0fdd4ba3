#pragma once
// A round fired from an aircraft: flies straight along its forward axis and, where a
// physics world is installed, stops at the first collider in its path (not the shooter's
// own), sending the message "Damage" with `damage` to that collider's object and its parents.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace fo::flight {

class FlightProjectile : public Component {
public:
    float speed = 200.0f;
    float damage = 10.0f;
    Ref<GameObject> shooter;

    bool hit() const { return hit_; }

    std::string TypeName() const override { return "FlightProjectile"; }

protected:
    void Update() override;

private:
    bool hit_ = false;
};

}  // namespace fo::flight
