#pragma once
// Builds the kit's complete player: the root "Player" (tag "Player", layer 8) with a capsule
// CharacterController, Player and FirstPersonMovement; a child camera "MainCamera" (tag
// "MainCamera") at eye height; below it "Weapons" with the WeaponInventory and one object per
// weapon of the order. The game adds its input component (a PlayerInput) to the root.

#include "platform/fpskit/weapons/WeaponCatalog.h"
#include "platform/fpskit/weapons/WeaponStatsSource.h"

#include <glm/glm.hpp>

#include <vector>

namespace fo {
class Camera;
class CharacterController;
class Engine;
class GameObject;
}  // namespace fo

namespace fo::kit {

class FirstPersonMovement;
class Player;
class WeaponInventory;

struct PlayerRigOptions {
    glm::vec3 position{0.0f, 1.0f, 0.0f};  // the capsule's centre
    float yaw = 0.0f;                      // degrees
    float height = 1.8f;
    float radius = 0.4f;
    float eyeHeight = 0.7f;  // above the centre
    std::vector<WeaponSettings> weapons = StandardWeaponOrder();
    // When set, its order replaces `weapons` (the game's tuned weapons).
    const WeaponStatsSource* weaponStats = nullptr;
};

struct PlayerRig {
    GameObject* root = nullptr;
    Player* player = nullptr;
    FirstPersonMovement* movement = nullptr;
    CharacterController* controller = nullptr;
    Camera* camera = nullptr;
    WeaponInventory* inventory = nullptr;
};

PlayerRig BuildPlayerRig(Engine& engine, const PlayerRigOptions& options = {});

}  // namespace fo::kit
