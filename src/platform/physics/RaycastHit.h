#pragma once
// One hit of a ray cast.

#include <glm/glm.hpp>

namespace fo {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider moves with, or null
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // surface normal at the point, facing the ray's origin side
    float distance = 0.0f;   // from the ray's origin
};

}  // namespace fo
