#pragma once
// The kit's own remote bomb, planted when the game registers no bomb template: on explode it
// waits the delay and goes off through Blast as "Remote".

#include "platform/engine/Component.h"
#include "platform/fpskit/weapons/RemoteBomb.h"

#include <string>

namespace fo::kit {

class PlantedCharge : public Component, public RemoteBomb {
public:
    float waitdetonate = 0.8f;
    float blastRadius = 7.0f;
    float blastDamage = 200.0f;

    float DetonationDelay() const override { return waitdetonate; }
    void explode(float waittime) override;
    bool detonating() const { return detonating_; }

    std::string TypeName() const override { return "PlantedCharge"; }

private:
    void GoOff();
    bool detonating_ = false;
};

}  // namespace fo::kit
