#pragma once
// Every soldier of the scene, and the scene's hunt flag: set, it makes every soldier come
// after the player, including soldiers that become active later. A scene component (one per
// gameplay scene); the game finds it with EnemyRegistry::Find.

#include "platform/engine/Component.h"

#include <string>
#include <vector>

namespace fo {

class Engine;

namespace kit {

class Soldier;

class EnemyRegistry : public Component {
public:
    // Active and inactive soldiers alike, dead ones until they are removed, in scene order.
    std::vector<Soldier*> Soldiers() const;
    int AliveCount() const;

    bool huntPlayer() const { return huntPlayer_; }
    // Sets (or clears) every soldier's huntPlayer flag.
    void SetHuntPlayer(bool hunt);

    // Null when the scene holds none.
    static EnemyRegistry* Find(Engine& engine);

    std::string TypeName() const override { return "EnemyRegistry"; }

private:
    bool huntPlayer_ = false;
};

}  // namespace kit
}  // namespace fo
