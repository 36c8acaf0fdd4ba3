/*
 * Describes an upright-in-its-object capsule as a core segment plus a radius. WorldRadius and
 * WorldHeight apply the object's scale, Segment turns them into two end points, and the bounds and
 * closest point are worked out from those. Rays and the Bullet shape take the same two numbers
 * through ScaledDimensions instead. Both setters store a valid value and then report the change
 * with NoteShapeChange.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/ShapeMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace fo {
namespace {

// Gives a capsule of radius 0 a small real volume in Bullet.
constexpr float kMinRadius = 1e-4f;

}  // namespace

std::unique_ptr<btCollisionShape> MakeCapsuleShape(float radius, float height) {
    const float r = std::max(radius, kMinRadius);
    const float h = std::max(height, 2.0f * r);
    // Bullet's capsule takes the distance between the cap centres, not the full length: radius 0.5
    // and height 2 pass 1.
    return std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
}

void CapsuleCollider::SetRadius(float radius) {
    // The negated test refuses NaN as well as negative values.
    if (!(radius >= 0.0f)) {
        Log::Errorf("capsule radius {} on \"{}\" refused: it must be 0 or more", radius,
                    gameObject().Path());
        return;
    }
    radius_ = radius;
    NoteShapeChange();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.0f)) {
        Log::Errorf("capsule height {} on \"{}\" refused: it must be 0 or more", height,
                    gameObject().Path());
        return;
    }
    height_ = height;
    NoteShapeChange();
}

float CapsuleCollider::WorldRadius() const {
    // Absolute scales, so a mirrored object doesn't get a negative radius.
    const glm::vec3 s = glm::abs(transform().LossyScale());
    return radius_ * std::max(s.x, s.z);
}

float CapsuleCollider::WorldHeight() const {
    // The floor is the scaled diameter: radius 0.5 and height 2 under scale (3, 1, 3) give radius
    // 1.5 and height 3, a sphere.
    return std::max(height_ * std::abs(transform().LossyScale().y), 2.0f * WorldRadius());
}

void CapsuleCollider::Segment(glm::vec3& a, glm::vec3& b) const {
    const glm::vec3 axis = WorldRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    // Never negative, because WorldHeight is at least twice WorldRadius; at zero both ends meet in
    // the centre.
    const float half = 0.5f * WorldHeight() - WorldRadius();
    a = WorldCentre() - axis * half;
    b = WorldCentre() + axis * half;
}

Bounds CapsuleCollider::bounds() const {
    glm::vec3 a, b;
    Segment(a, b);
    return shape::CapsuleBounds(a, b, WorldRadius());
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& point) const {
    glm::vec3 a, b;
    Segment(a, b);
    return shape::ClosestOnCapsule(a, b, WorldRadius(), point);
}

std::optional<shape::RayEntry> CapsuleCollider::RayShape(const glm::vec3& origin,
                                                         const glm::vec3& direction,
                                                         float maxDistance, const glm::vec3& centre,
                                                         const glm::quat& rotation,
                                                         const glm::vec3& dimensions) const {
    return shape::RayUprightCapsule(origin, direction, maxDistance, centre, rotation, dimensions.x,
                                    dimensions.y);
}

glm::vec3 CapsuleCollider::ScaledDimensions() const {
    // Packs radius in x and full height in y, the layout RayShape and BuildShape unpack; z carries
    // nothing.
    return {WorldRadius(), WorldHeight(), 0.0f};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& dimensions) const {
    return MakeCapsuleShape(dimensions.x, dimensions.y);
}

}  // namespace fo
