/*
 * Creates aircraft from random templates at random spawn points while the count and delay limits
 * allow it. Update checks the limits and picks the template; Spawn picks the point, records the
 * new aircraft and restarts the delay. A missing set of points or a failed creation sets
 * pauseSpawning, which stops the attempts until something clears it.
 */
#include "enemies/AircraftSpawner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

#include <algorithm>

// Negative limits count as 0. With maxActive 3 and toSpawn 5 the answer is 3 in either mode; with
// toSpawn 2 and limited spawning it is 2.
int AircraftSpawner::MostSpawns() const {
    const int most = std::max(maxActive, 0);
    return unlimitedSpawning ? most : std::min(most, std::max(toSpawn, 0));
}

void AircraftSpawner::Start() {
    // Far enough in the past that the first aircraft need not wait: with a delay of 5 it is due
    // from -1019.
    spawnTime_ = -1024.0;
}

void AircraftSpawner::Update() {
    if (pauseSpawning) {
        return;
    }
    if (static_cast<int>(aircraft_.size()) >= maxActive ||
        (!unlimitedSpawning && spawned_ >= toSpawn)) {
        return;
    }
    fo::Log::Infof("NPC Spwaner=={}", aircraft_.size());
    if (engine().time().time > spawnTime_ + spawnDelay && !templates.empty()) {
        const int pick = engine().random().Range(0, static_cast<int>(templates.size()));
        Spawn(templates[static_cast<std::size_t>(pick)]);
    }
}

void AircraftSpawner::Spawn(const std::string& templateName) {
    if (spawnPoints.empty()) {
        fo::Log::Errorf("aircraft spawner {}: no spawn points; nothing spawned",
                        gameObject().Path());
        pauseSpawning = true;
        return;
    }
    const int pick = engine().random().Range(0, static_cast<int>(spawnPoints.size()));
    fo::GameObject* point = spawnPoints[static_cast<std::size_t>(pick)].Get();
    if (!point) {
        fo::Log::Error("aircraft spawner: a spawn point is gone; skipped");
        // The delay is not restarted, so the next Update may try another point.
        return;
    }
    // Under the spawner's level, so the aircraft goes when the level's content is hidden
    // (a failed or finished level) instead of flying on over the panels.
    fo::GameObject* aircraft =
        engine().Instantiate(templateName, point->transform().Position(),
                             point->transform().Rotation(), gameObject().parent());
    if (!aircraft) {
        pauseSpawning = true;  // an unknown template stays unknown
        return;
    }
    aircraft_.emplace_back(aircraft);
    spawnTime_ = engine().time().time;
    ++spawned_;
    if (onSpawned) {
        onSpawned(*aircraft);
    }
}
