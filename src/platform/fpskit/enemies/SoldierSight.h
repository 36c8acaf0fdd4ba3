#pragma once
// What a soldier can see: a cone of view in front of its eyes, cut off by anything solid.

#include <glm/glm.hpp>

namespace fo {

class GameObject;
class PhysicsWorld;

namespace kit {

struct SightCone {
    float range = 30.0f;
    float fieldOfView = 120.0f;  // degrees, the whole cone
};

// Whether `object` is part of `target`: the target itself, below it, or above it (a rig whose
// root carries the collider while a child holds the tag).
bool BelongsTo(const GameObject& object, const GameObject& target);

// Within the cone's range and angle of `forward`.
bool InSightCone(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& point,
                 const SightCone& cone);

// True when no solid collider outside `self` blocks the way from `from` to `to` before
// something of `target` is reached. Colliders of `self` (its own capsule and body parts) never
// block.
bool LineOfSight(PhysicsWorld& world, const GameObject& self, const glm::vec3& from,
                 const glm::vec3& to, const GameObject& target);

}  // namespace kit
}  // namespace fo
