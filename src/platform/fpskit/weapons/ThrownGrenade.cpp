/*
 * Announces the throw and starts the fuse on first activation, then turns the end of the fuse, or
 * an earlier direct call to Explode, into one blast.
 */
#include "platform/fpskit/weapons/ThrownGrenade.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/Blast.h"
#include "platform/fpskit/KitEvents.h"

namespace fo::kit {

void ThrownGrenade::OnEnable() {
    // Disabling and enabling the object again must not count a second throw or start another fuse.
    if (announced_) {
        return;
    }
    announced_ = true;
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->grenadeThrown.Invoke();
    }
    Invoke(
        "Explode", [this] { Explode(); }, fuseSeconds);
}

void ThrownGrenade::Explode() {
    if (exploded_) {
        return;
    }
    exploded_ = true;
    // An early explosion drops the pending fuse call.
    CancelInvoke("Explode");
    BlastSettings blast;
    blast.centre = transform().Position();
    blast.radius = blastRadius;
    blast.damage = blastDamage;
    blast.force = blastForce;
    blast.sourceName = gameObject().name();
    blast.attacker = thrower ? thrower.Get() : &gameObject();
    blast.fromPlayer = true;
    Blast(engine(), blast);
    engine().Destroy(&gameObject());
}

}  // namespace fo::kit
