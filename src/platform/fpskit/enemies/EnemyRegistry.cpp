#include "platform/fpskit/enemies/EnemyRegistry.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/enemies/Soldier.h"

namespace fo::kit {

std::vector<Soldier*> EnemyRegistry::Soldiers() const {
    std::vector<Soldier*> all = engine().FindObjectsOfType<Soldier>(true);
    std::erase_if(all, [](const Soldier* s) { return s->gameObject().pendingDestroy(); });
    return all;
}

int EnemyRegistry::AliveCount() const {
    int alive = 0;
    for (const Soldier* s : Soldiers()) {
        alive += s->IsDead() ? 0 : 1;
    }
    return alive;
}

void EnemyRegistry::SetHuntPlayer(bool hunt) {
    huntPlayer_ = hunt;
    for (Soldier* s : Soldiers()) {
        s->huntPlayer = hunt;
    }
}

EnemyRegistry* EnemyRegistry::Find(Engine& engine) {
    return engine.FindObjectOfType<EnemyRegistry>(true);
}

}  // namespace fo::kit
