/*
 * Answers visibility questions with plain geometry first and one physics ray after that.
 * InSightCone needs no physics world, so it can cheaply reject a point before LineOfSight casts,
 * and LineOfSight uses BelongsTo to decide whether the first thing hit counts as the target.
 */
#include "platform/fpskit/enemies/SoldierSight.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace fo::kit {

bool BelongsTo(const GameObject& object, const GameObject& target) {
    return &object == &target || object.IsDescendantOf(&target) || target.IsDescendantOf(&object);
}

bool InSightCone(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& point,
                 const SightCone& cone) {
    const glm::vec3 toPoint = point - eye;
    const float distance = glm::length(toPoint);
    if (distance > cone.range) {
        return false;
    }
    // A point at the eye has no direction; returning here avoids dividing by zero below.
    if (distance < 1e-4f) {
        return true;
    }
    // Comparing cosines avoids an acos: 120 degrees gives a half angle of 60 and a threshold of
    // 0.5, and larger dot products lie nearer the axis.
    const float cosHalf = std::cos(glm::radians(cone.fieldOfView * 0.5f));
    return glm::dot(glm::normalize(forward), toPoint / distance) >= cosHalf;
}

bool LineOfSight(PhysicsWorld& world, const GameObject& self, const glm::vec3& from,
                 const glm::vec3& to, const GameObject& target) {
    const glm::vec3 way = to - from;
    const float distance = glm::length(way);
    if (distance < 1e-4f) {
        return true;
    }
    const auto hit = world.RaycastIgnoring(from, way, distance, self);
    // Nothing on the way, not even the target's own collider: a target without one is seen.
    return !hit || BelongsTo(*hit->gameObject, target);
}

}  // namespace fo::kit
