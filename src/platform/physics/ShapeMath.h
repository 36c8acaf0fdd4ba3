#pragma once
// Closed-form geometry of the collider shapes: closest points and world bounds. Bullet answers
// the pair and ray queries; these answer the per-shape questions without a world.

#include "platform/physics/Bounds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace fo::shape {

// Nearest point of a sphere (the point itself when inside).
glm::vec3 ClosestOnSphere(const glm::vec3& centre, float radius, const glm::vec3& p);
// Nearest point of an oriented box with the given half extents.
glm::vec3 ClosestOnBox(const glm::vec3& centre, const glm::quat& rotation,
                       const glm::vec3& halfExtents, const glm::vec3& p);
// Nearest point of a capsule whose core segment runs from a to b.
glm::vec3 ClosestOnCapsule(const glm::vec3& a, const glm::vec3& b, float radius,
                           const glm::vec3& p);
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);

// Where a ray (unit direction) first enters a shape within maxDistance. A ray that starts
// inside a shape does not hit it, as the game's sight and aim checks expect.
struct RayEntry {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};
std::optional<RayEntry> RaySphere(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, const glm::vec3& centre, float radius);
std::optional<RayEntry> RayBox(const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance, const glm::vec3& centre,
                               const glm::quat& rotation, const glm::vec3& halfExtents);
std::optional<RayEntry> RayCapsule(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance, const glm::vec3& a, const glm::vec3& b,
                                   float radius);
// A capsule of full height `height` standing along the rotated Y axis.
std::optional<RayEntry> RayUprightCapsule(const glm::vec3& origin, const glm::vec3& direction,
                                          float maxDistance, const glm::vec3& centre,
                                          const glm::quat& rotation, float radius, float height);

Bounds SphereBounds(const glm::vec3& centre, float radius);
Bounds BoxBounds(const glm::vec3& centre, const glm::quat& rotation, const glm::vec3& halfExtents);
Bounds CapsuleBounds(const glm::vec3& a, const glm::vec3& b, float radius);

}  // namespace fo::shape
