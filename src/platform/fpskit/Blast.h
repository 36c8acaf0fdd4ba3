#pragma once
// One explosion: grenades, rockets, barrels, mines and the remote bomb all go off through
// here so they hurt, push and report the same way.

#include "platform/engine/Layers.h"

#include <glm/glm.hpp>

#include <string>

namespace fo {

class Engine;
class GameObject;

namespace kit {

struct BlastSettings {
    glm::vec3 centre{0.0f};
    float radius = 6.0f;
    float damage = 120.0f;   // at the centre, falling linearly to 0 at the radius
    float force = 900.0f;    // explosion force on rigid bodies
    float upwards = 1.0f;    // upward modifier of the explosion force
    std::string sourceName;  // reported to the game: "Grenade(Clone)", "Barrel", "RPG", ...
    GameObject* attacker = nullptr;
    bool fromPlayer = true;
    LayerMask mask = kAllLayers;
};

// Sphere overlap at the centre; each Damageable is damaged once (its nearest collider
// counts), rigid bodies are pushed, and KitEvents::explosionHitEnemy is raised once per enemy
// collider (layer 13) reached. Also plays the explosion sound at the centre when audio exists.
// Returns how many Damageables were hit.
// A soldier's body parts stand for their soldier: it takes the blast once, unscaled, at the
// distance of its nearest collider. Damageables are found on a collider's object or above it.
// Triggers are not reached; damage is linear falloff `damage * (1 - distance / radius)`.
int Blast(Engine& engine, const BlastSettings& blast);

}  // namespace kit
}  // namespace fo
