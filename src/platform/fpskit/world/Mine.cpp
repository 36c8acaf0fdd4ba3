/*
 * Waits for the player to enter its trigger, then blasts, raises the event and destroys itself.
 * The clock restarts at each enable, and other colliders are ignored.
 */
#include "platform/fpskit/world/Mine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/Blast.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/SoldierSight.h"
#include "platform/physics/Collider.h"

namespace fo::kit {

void Mine::OnEnable() {
    enabledAt_ = engine().time().time;
}

bool Mine::armed() const {
    // With a delay of 2, a mine enabled at time 10 is armed from 12 on; a delay of 0 arms it at
    // once.
    return !exploded_ && engine().time().time >= enabledAt_ + armDelay;
}

void Mine::OnTriggerEnter(Collider& other) {
    if (!armed()) {
        return;
    }
    const GameObject* player = engine().FindWithTag("Player");
    if (player && BelongsTo(other.gameObject(), *player)) {
        Explode();
    }
}

void Mine::Explode() {
    if (exploded_) {
        return;
    }
    // Set before the blast, so a call coming back during it returns early.
    exploded_ = true;
    BlastSettings blast;
    blast.centre = transform().Position();
    blast.radius = radius;
    blast.damage = damage;
    blast.force = force;
    blast.upwards = upwards;
    blast.sourceName = gameObject().name();
    blast.attacker = &gameObject();
    blast.fromPlayer = false;
    Blast(engine(), blast);
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->mineExploded.Invoke();
    }
    engine().Destroy(&gameObject());
}

}  // namespace fo::kit
