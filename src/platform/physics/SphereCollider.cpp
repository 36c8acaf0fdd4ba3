/*
 * Supplies the sphere's side of the collider interface by passing its world centre and scaled
 * radius to the shape functions and to Bullet. The scaled radius travels in the x component of the
 * dimensions, which both the ray test and the Bullet shape read back.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/ShapeMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace fo {
namespace {

// Applied only to the Bullet shape, since a radius of 0 is accepted; bounds and closest points use
// the unclamped value.
constexpr float kMinRadius = 1e-4f;

}  // namespace

void SphereCollider::SetRadius(float radius) {
    // Written as a negation so that NaN is refused too.
    if (!(radius >= 0.0f)) {
        Log::Errorf("sphere radius {} on \"{}\" refused: it must be 0 or more", radius,
                    gameObject().Path());
        return;
    }
    radius_ = radius;
    NoteShapeChange();
}

float SphereCollider::WorldRadius() const {
    // Absolute values keep mirrored objects positive: radius 0.5 under scale (-2, 1, 1) gives 1.
    const glm::vec3 s = glm::abs(transform().LossyScale());
    return radius_ * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    return shape::SphereBounds(WorldCentre(), WorldRadius());
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& point) const {
    return shape::ClosestOnSphere(WorldCentre(), WorldRadius(), point);
}

std::optional<shape::RayEntry> SphereCollider::RayShape(const glm::vec3& origin,
                                                        const glm::vec3& direction,
                                                        float maxDistance, const glm::vec3& centre,
                                                        const glm::quat& /*rotation*/,
                                                        const glm::vec3& dimensions) const {
    return shape::RaySphere(origin, direction, maxDistance, centre, dimensions.x);
}

glm::vec3 SphereCollider::ScaledDimensions() const {
    return {WorldRadius(), 0.0f, 0.0f};
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& dimensions) const {
    return std::make_unique<btSphereShape>(std::max(dimensions.x, kMinRadius));
}

}  // namespace fo
