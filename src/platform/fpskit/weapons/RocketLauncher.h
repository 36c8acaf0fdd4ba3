#pragma once
// The rocket launcher ("RPG"): a one-round magazine whose round is a Rocket flying along the
// aim. Each launch raises KitEvents::rocketLaunched (the game pays it with a wallet grenade).

#include "platform/fpskit/weapons/Weapon.h"

namespace fo::kit {

class RocketLauncher : public Weapon {
public:
    RocketLauncher();

    float rocketSpeed = 40.0f;
    float blastRadius = 7.0f;
    float blastDamage = 200.0f;

    std::string TypeName() const override { return "RocketLauncher"; }

protected:
    void Discharge() override;
};

}  // namespace fo::kit
