#pragma once
// Releases enemy aircraft one at a time from random spawn points, at least spawnDelay
// seconds of game time apart, choosing each from its templates at random. Every aircraft it
// creates stays on its list, destroyed or not, so it creates at most maxActive in a level run
// (and at most toSpawn when spawning is limited). pauseSpawning holds it.
//
// Each new aircraft is created under the spawner's parent (its level, so it goes when the level
// is hidden) and handed to onSpawned (the scene hooks its health to the level run).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

class AircraftSpawner : public fo::Component {
public:
    float spawnDelay = 5.0f;
    bool unlimitedSpawning = true;
    int maxActive = 3;
    int toSpawn = 5;
    bool pauseSpawning = false;
    std::vector<fo::Ref<fo::GameObject>> spawnPoints;
    std::vector<std::string> templates;
    std::function<void(fo::GameObject&)> onSpawned;

    // How many aircraft it can create in a level run.
    int MostSpawns() const;
    int spawned() const { return spawned_; }
    const std::vector<fo::Ref<fo::GameObject>>& aircraft() const { return aircraft_; }

    std::string TypeName() const override { return "AircraftSpawner"; }

protected:
    void Start() override;
    void Update() override;

private:
    void Spawn(const std::string& templateName);

    double spawnTime_ = -1024.0;
    int spawned_ = 0;
    std::vector<fo::Ref<fo::GameObject>> aircraft_;
};
