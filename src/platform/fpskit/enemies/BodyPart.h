#pragma once
// A hit zone of a soldier (head, torso, limbs): a collider on the enemy layer (13) below the
// soldier's object, passing the damage it takes on to that soldier times its multiplier.
// Explosions hurt the whole body, so they pass on unscaled.
//
// Head shots: a hit by the player on a part that has a head-shot sound, which kills the
// soldier (a corpse's head counts nothing), is not an explosion, and comes from an attacker (the
// damage's attacker object) less than 15 units from the part, plays that sound and raises
// KitEvents::headShot. Each part counts at most one head shot.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/fpskit/Damage.h"

#include <string>

namespace fo::kit {

class Soldier;

enum class BodyPartKind { Head, Torso, Limb };
const char* ToString(BodyPartKind kind);

// Attackers this close or farther count no head shot.
constexpr float kHeadShotMaxDistance = 15.0f;

class BodyPart : public Component, public Damageable {
public:
    BodyPart() = default;
    BodyPart(BodyPartKind kind, float multiplier, AudioClipPtr headShot = nullptr)
        : kind(kind), damageMultiplier(multiplier), headShotSound(std::move(headShot)) {}

    BodyPartKind kind = BodyPartKind::Torso;
    float damageMultiplier = 1.0f;
    AudioClipPtr headShotSound;  // only the head carries one

    // The soldier on this object or above it; null when the part was placed without one.
    Soldier* soldier() const;
    bool headShotCounted() const { return headShotCounted_; }

    void ApplyDamage(const DamageInfo& damage) override;

    std::string TypeName() const override { return "BodyPart"; }

protected:
    void Awake() override;

private:
    bool IsHeadShot(const DamageInfo& damage, const Soldier& soldier) const;
    void CountHeadShot(Soldier& soldier);

    mutable Ref<Soldier> soldier_;
    bool headShotCounted_ = false;
    bool warnedAlone_ = false;
};

}  // namespace fo::kit
