#pragma once
// The soldiers of the live level, and the scene's hunt flag: set, it makes every soldier come
// after the player, including soldiers that become active later. A scene component (one per
// gameplay scene); the game finds it with EnemyRegistry::Find.
//
// A gameplay scene builds every level at once, each below its own level root, all of them
// below one root that stays hidden until the briefing leads to play; only the level being
// played has its own root switched on. So the live level's soldiers are those whose object
// and every parent below the scene root are switched on (the scene root may still be hidden).
// The other levels' soldiers are never counted.

#include "platform/engine/Component.h"

#include <string>
#include <vector>

namespace fo {

class Engine;

namespace kit {

class Soldier;

class EnemyRegistry : public Component {
public:
    // The live level's soldiers, dead ones until they are removed, in scene order.
    std::vector<Soldier*> Soldiers() const;
    int AliveCount() const;
    // Whether the soldier belongs to the level being played (see above).
    static bool InLiveLevel(const Soldier& soldier);

    bool huntPlayer() const { return huntPlayer_; }
    // Sets (or clears) the huntPlayer flag of every soldier, of every level.
    void SetHuntPlayer(bool hunt);

    // Null when the scene holds none.
    static EnemyRegistry* Find(Engine& engine);

    std::string TypeName() const override { return "EnemyRegistry"; }

private:
    bool huntPlayer_ = false;
};

}  // namespace kit
}  // namespace fo
