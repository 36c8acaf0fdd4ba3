#include "platform/fpskit/weapons/ThrownGrenade.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/Blast.h"
#include "platform/fpskit/KitEvents.h"

namespace fo::kit {

void ThrownGrenade::OnEnable() {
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
    CancelInvoke("Explode");
    BlastSpec spec;
    spec.centre = transform().Position();
    spec.radius = blastRadius;
    spec.damage = blastDamage;
    spec.force = blastForce;
    spec.sourceName = gameObject().name();
    spec.attacker = thrower ? thrower.Get() : &gameObject();
    spec.fromPlayer = true;
    Blast(engine(), spec);
    engine().Destroy(&gameObject());
}

}  // namespace fo::kit
