#pragma once
// A level's enemy aircraft, built from its content into its content root: the cover point
// (tagged "HeliCover"), the spawner with its spawn points, and the next wave of soldiers
// (inactive until the last aircraft is destroyed). Each aircraft the spawner releases is
// handed the level run and the fire controls' release; gun hits on the aircraft layer take
// its hit points. The aircraft templates ("Helicopter", "Drone"), their rounds and wrecks
// are registered once.

#include <memory>

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

class KillCounter;
struct AircraftFire;
struct LevelContent;
struct LevelRun;

void RegisterAircraftTemplates(fo::Engine& engine);
// Routes the kit's aircraft hits to the aircraft's hit points.
void BindAircraftHits(fo::Engine& engine);
// `fire` is how its aircraft fire at the difficulty played.
void BuildLevelAircraft(fo::Engine& engine, const LevelContent& level, const AircraftFire& fire,
                        fo::GameObject& root, KillCounter& counter,
                        const std::shared_ptr<LevelRun>& run);
