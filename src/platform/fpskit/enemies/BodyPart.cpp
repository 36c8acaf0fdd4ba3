/*
 * Turns a hit on one zone into damage on the soldier that owns it, then judges the result by
 * comparing the soldier's dead state before and after. A kill is tested as a head shot before the
 * player's hit is reported, so headShot listeners run ahead of enemyHitByPlayer listeners. Blast
 * bypasses this path: it finds the owner through soldier() and damages it directly.
 */
#include "platform/fpskit/enemies/BodyPart.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/PlayClipAtPoint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/Soldier.h"

#include <glm/glm.hpp>

namespace fo::kit {

const char* ToString(BodyPartKind kind) {
    switch (kind) {
        case BodyPartKind::Head:
            return "head";
        case BodyPartKind::Torso:
            return "torso";
        case BodyPartKind::Limb:
            return "limb";
    }
    return "?";
}

void BodyPart::Awake() {
    soldier_ = gameObject().GetComponentInParent<Soldier>();
}

// Looks again while the cached reference is empty, so a part hit before Awake still finds its
// owner.
Soldier* BodyPart::soldier() const {
    if (!soldier_) {
        soldier_ = gameObject().GetComponentInParent<Soldier>();
    }
    return soldier_.Get();
}

void BodyPart::ApplyDamage(const DamageInfo& damage) {
    Soldier* owner = soldier();
    if (!owner) {
        if (!warnedAlone_) {
            warnedAlone_ = true;
            Log::Warningf("body part \"{}\" has no Soldier on it or above it; damage ignored",
                          gameObject().Path());
        }
        return;
    }
    DamageInfo scaled = damage;
    // With a multiplier of 0.5, a bullet of 20 takes 10 hit points, an explosion of 20 takes 20.
    if (damage.kind != DamageKind::Explosion) {
        scaled.amount = damage.amount * damageMultiplier;
    }
    // Only the hit that kills counts: a shot at a corpse's head is no head shot.
    const bool wasAlive = !owner->IsDead();
    // Not Soldier::ApplyDamage, which raises enemyHitByPlayer itself and would report the hit
    // twice.
    owner->TakeDamage(scaled);
    const bool killed = wasAlive && owner->IsDead();
    const bool headShot = killed && IsHeadShot(damage, *owner);
    if (headShot) {
        CountHeadShot(*owner);
    }
    if (wasAlive && damage.fromPlayer && scaled.amount > 0.0f) {
        if (KitEvents* events = KitEvents::Find(engine())) {
            events->enemyHitByPlayer.Invoke(headShot ? EnemyHitKind::HeadShot
                                            : killed ? EnemyHitKind::Kill
                                                     : EnemyHitKind::Hit);
        }
    }
}

bool BodyPart::IsHeadShot(const DamageInfo& damage, const Soldier& owner) const {
    if (headShotCounted_ || !headShotSound || !damage.fromPlayer ||
        damage.kind == DamageKind::Explosion || owner.hitPoints > 0.0f || !damage.attacker) {
        return false;
    }
    // Measured between the two objects' positions, not from the point hit; exactly 15 does not
    // count.
    const float distance =
        glm::length(damage.attacker->transform().Position() - transform().Position());
    return distance < kHeadShotMaxDistance;
}

void BodyPart::CountHeadShot(Soldier& owner) {
    // Set before the event, so a listener that damages this part again cannot count a second head
    // shot.
    headShotCounted_ = true;
    if (engine().services().Get<AudioSystem>()) {
        PlayClipAtPoint(engine(), headShotSound, transform().Position());
    }
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->headShot.Invoke(owner);
    }
}

}  // namespace fo::kit
