#pragma once
// Something that blows up when shot enough: the "Barrel". It takes damage like any Damageable
// and, at 0 hit points, goes off once through Blast at its position and is removed. Blown up
// by another explosion it waits `chainDelay` first, so a row of barrels goes off one after
// the other instead of all in the same instant.
//
// The blast reports the object's tag as its source ("Barrel", which the game counts), or
// its name when it has no tag. Whoever set it off is the blast's attacker, so a barrel shot
// by the player counts as the player's blast.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/fpskit/Blast.h"
#include "platform/fpskit/Damage.h"

#include <string>

namespace fo::kit {

class ExplosiveObject : public Component, public Damageable {
public:
    float hitPoints = 20.0f;
    float radius = 7.0f;
    float damage = 150.0f;  // at the centre of its blast
    float force = 900.0f;
    float upwards = 1.0f;
    float chainDelay = 0.2f;

    bool exploded() const { return exploded_; }
    // The source name its blast reports.
    std::string SourceName() const;

    void ApplyDamage(const DamageInfo& damage) override;
    // The "Damage" message (an aircraft's round) hurts it like any hit.
    void OnMessage(std::string_view name, const std::any& value) override {
        ReceiveDamageMessage(*this, name, value);
    }
    // Goes off now (once); later calls do nothing.
    void Explode();

    std::string TypeName() const override { return "ExplosiveObject"; }

private:
    bool triggered_ = false;  // hit points ran out; the blast may still be waiting
    bool exploded_ = false;
    bool byPlayer_ = false;
    Ref<GameObject> attacker_;
};

}  // namespace fo::kit
