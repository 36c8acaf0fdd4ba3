/*
 * Counts down hit points and sets off one blast when they run out. ApplyDamage remembers who
 * caused it and calls Explode at once or after a delay, and two flags keep later hits and calls
 * from repeating it.
 */
#include "platform/fpskit/world/ExplosiveObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace fo::kit {

std::string ExplosiveObject::SourceName() const {
    const GameObject& self = gameObject();
    return self.CompareTag("Untagged") || self.tag().empty() ? self.name() : self.tag();
}

void ExplosiveObject::ApplyDamage(const DamageInfo& damage) {
    // The negated test also turns away NaN. Once triggered, further hits cannot replace the stored
    // attacker or restart the delay.
    if (triggered_ || !(damage.amount > 0.0f)) {
        return;
    }
    hitPoints -= damage.amount;
    if (hitPoints > 0.0f) {
        return;
    }
    triggered_ = true;
    byPlayer_ = damage.fromPlayer;
    attacker_ = damage.attacker;
    if (damage.kind == DamageKind::Explosion && chainDelay > 0.0f) {
        Invoke(
            "Explode", [this] { Explode(); }, chainDelay);
    } else {
        Explode();
    }
}

void ExplosiveObject::Explode() {
    if (exploded_) {
        return;
    }
    exploded_ = triggered_ = true;
    BlastSettings blast;
    blast.centre = transform().Position();
    blast.radius = radius;
    blast.damage = damage;
    blast.force = force;
    blast.upwards = upwards;
    blast.sourceName = SourceName();
    // With no attacker held, as when Explode is called directly, the object itself is named.
    blast.attacker = attacker_ ? attacker_.Get() : &gameObject();
    blast.fromPlayer = byPlayer_;
    // Out of the world first: its own collider is no target of its own blast.
    gameObject().SetActive(false);
    Blast(engine(), blast);
    engine().Destroy(&gameObject());
}

}  // namespace fo::kit
