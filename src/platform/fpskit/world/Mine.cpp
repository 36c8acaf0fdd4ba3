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
    exploded_ = true;
    BlastSpec spec;
    spec.centre = transform().Position();
    spec.radius = radius;
    spec.damage = damage;
    spec.force = force;
    spec.upwards = upwards;
    spec.sourceName = gameObject().name();
    spec.attacker = &gameObject();
    spec.fromPlayer = false;
    Blast(engine(), spec);
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->mineExploded.Invoke();
    }
    engine().Destroy(&gameObject());
}

}  // namespace fo::kit
