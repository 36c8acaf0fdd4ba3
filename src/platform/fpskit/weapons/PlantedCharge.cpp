#include "platform/fpskit/weapons/PlantedCharge.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/Blast.h"

namespace fo::kit {

void PlantedCharge::explode(float waittime) {
    if (detonating_) {
        return;
    }
    detonating_ = true;
    Invoke(
        "GoOff", [this] { GoOff(); }, waittime);
}

void PlantedCharge::GoOff() {
    BlastSpec spec;
    spec.centre = transform().Position();
    spec.radius = blastRadius;
    spec.damage = blastDamage;
    spec.sourceName = "Remote";
    spec.attacker = &gameObject();
    spec.fromPlayer = true;
    Blast(engine(), spec);
    engine().Destroy(&gameObject());
}

}  // namespace fo::kit
