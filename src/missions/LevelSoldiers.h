#pragma once
// Builds a level's enemies from its content into the level's content root, and binds each
// soldier's death to the kill counter. The gameplay scene calls these while it builds: one
// content root per level (inactive), the counter created before the layout.

#include "missions/GameContent.h"
#include "platform/fpskit/enemies/SoldierFactory.h"

#include <vector>

namespace fo {
class Engine;
class GameObject;
namespace kit {
class Soldier;
}  // namespace kit
}  // namespace fo

class KillCounter;

// How a soldier carrying `weapon` shoots and sees (shot damage comes from the difficulty).
fo::kit::SoldierSettings SoldierWeaponSettings(SoldierWeapon weapon);

// Soldiers ("Soldier_1", ...) and barrels ("Barrel_1", ...) of `level` as children of
// `root`, at their content positions relative to it; patrol points are turned into world
// positions through the root. Returns the soldiers in content order.
std::vector<fo::kit::Soldier*> BuildLevelEnemies(fo::Engine& engine, const LevelContent& level,
                                                 fo::GameObject& root);

// Calls counter.OnEnemyDown() once when the soldier dies (its death event fires once); a
// counter gone by then is logged and skipped.
void BindSoldierDeath(fo::kit::Soldier& soldier, KillCounter& counter);
