#pragma once
// A land mine: a trigger collider on its object (a SphereCollider set as trigger) that goes
// off when the player steps into it, once `armDelay` seconds after it became active. It blows
// up through Blast at its position, raises KitEvents::mineExploded (the game records the
// mine as the cause of the failure that follows) and is removed. Soldiers walk over mines.

#include "platform/engine/Component.h"

#include <string>

namespace fo::kit {

class Mine : public Component {
public:
    float radius = 5.0f;
    float damage = 200.0f;  // at the centre of its blast
    float force = 900.0f;
    float upwards = 1.0f;
    float armDelay = 0.0f;

    bool exploded() const { return exploded_; }
    bool armed() const;
    // Goes off now (once); later calls do nothing.
    void Explode();

    void OnTriggerEnter(Collider& other) override;

    std::string TypeName() const override { return "Mine"; }

protected:
    void OnEnable() override;

private:
    bool exploded_ = false;
    double enabledAt_ = 0.0;
};

}  // namespace fo::kit
