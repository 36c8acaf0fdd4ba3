#pragma once
// A thrown grenade: announces itself once when it becomes active (KitEvents::grenadeThrown,
// where the game spends a wallet grenade), then goes off through Blast after its fuse, in
// game time, reporting its object's name ("Grenade(Clone)") to the blast counters.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo::kit {

class ThrownGrenade : public Component {
public:
    float fuseSeconds = 2.5f;
    float blastRadius = 6.0f;
    float blastDamage = 150.0f;
    float blastForce = 900.0f;
    // Who threw it: the blast's attacker.
    Ref<GameObject> thrower;

    bool exploded() const { return exploded_; }
    // Goes off now (the fuse calls this).
    void Explode();

    std::string TypeName() const override { return "ThrownGrenade"; }

protected:
    void OnEnable() override;

private:
    bool announced_ = false;
    bool exploded_ = false;
};

}  // namespace fo::kit
