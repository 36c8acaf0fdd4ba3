/*
 * Turns a detonation command into a single delayed blast at the place the object occupies when the
 * delay ends, then destroys the object.
 */
#include "platform/fpskit/weapons/PlantedCharge.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/Blast.h"

namespace fo::kit {

void PlantedCharge::explode(float waittime) {
    if (detonating_) {
        return;
    }
    // Set before the wait starts, so a repeated command neither restarts the delay nor queues a
    // second blast.
    detonating_ = true;
    Invoke(
        "GoOff", [this] { GoOff(); }, waittime);
}

void PlantedCharge::GoOff() {
    BlastSettings blast;
    blast.centre = transform().Position();
    blast.radius = blastRadius;
    blast.damage = blastDamage;
    blast.sourceName = "Remote";
    blast.attacker = &gameObject();
    blast.fromPlayer = true;
    Blast(engine(), blast);
    engine().Destroy(&gameObject());
}

}  // namespace fo::kit
