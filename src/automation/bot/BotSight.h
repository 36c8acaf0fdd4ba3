#pragma once
// What the autopilot sees of the enemy: a soldier or aircraft counts only when it lies in
// the camera's view (in front of it and inside the screen) and a ray from the eye reaches
// it past every wall, as a player would see it. Nothing is seen through walls.

#include <glm/glm.hpp>

#include <vector>

namespace fo {
class Engine;
class GameObject;
namespace kit {
class Player;
}  // namespace kit
}  // namespace fo

namespace fo::automation {

struct SeenEnemy {
    const GameObject* object = nullptr;
    glm::vec3 aimPoint{0.0f};  // the chest of a soldier, the body of an aircraft
    float distance = 0.0f;
    bool aircraft = false;
};

// The enemies the player's camera shows this frame, nearest first (into `out`).
void SeeEnemies(Engine& engine, const kit::Player& player, std::vector<SeenEnemy>& out);

// True when the eye sees the point past every wall.
bool InPlainSight(Engine& engine, glm::vec3 eye, glm::vec3 point);

}  // namespace fo::automation
