/*
 * Looks the soldiers up afresh on every call instead of keeping a list, then either narrows them
 * to the live level for counting or passes the hunt flag to all of them.
 */
#include "platform/fpskit/enemies/EnemyRegistry.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/enemies/Soldier.h"

namespace fo::kit {

namespace {

std::vector<Soldier*> AllSoldiers(Engine& engine) {
    std::vector<Soldier*> all = engine.FindObjectsOfType<Soldier>(true);
    std::erase_if(all, [](const Soldier* s) { return s->gameObject().pendingDestroy(); });
    return all;
}

}  // namespace

bool EnemyRegistry::InLiveLevel(const Soldier& soldier) {
    // The loop ends at the object without a parent, so a hidden scene root does not matter: for
    // root, level, soldier, it tests only the soldier and the level.
    for (const GameObject* o = &soldier.gameObject(); o->parent(); o = o->parent()) {
        if (!o->activeSelf()) {
            return false;
        }
    }
    // The soldier's own object, when it is the root itself, must be on too.
    return soldier.gameObject().parent() || soldier.gameObject().activeSelf();
}

std::vector<Soldier*> EnemyRegistry::Soldiers() const {
    std::vector<Soldier*> live = AllSoldiers(engine());
    std::erase_if(live, [](const Soldier* s) { return !InLiveLevel(*s); });
    return live;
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
    for (Soldier* s : AllSoldiers(engine())) {
        // Soldier::OnEnable copies the flag only when it is set, so clearing relies on this loop.
        s->huntPlayer = hunt;
    }
}

EnemyRegistry* EnemyRegistry::Find(Engine& engine) {
    return engine.FindObjectOfType<EnemyRegistry>(true);
}

}  // namespace fo::kit
