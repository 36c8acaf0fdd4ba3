#pragma once
// What OnCollisionEnter receives: the collider that was hit, from the receiving side's view.

#include <glm/glm.hpp>

#include <vector>

namespace fo {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // points from the other collider towards this one
    float separation = 0.0f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the body the other collider moves with, or null
    std::vector<ContactPoint> contacts;
    glm::vec3 normal{0.0f};  // average contact normal, towards this side
    // The other side's velocity minus this side's, as they met (before the step resolved it).
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 impulse{0.0f};  // total impulse the step applied to this side
};

}  // namespace fo
