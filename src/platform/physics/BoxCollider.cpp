/*
 * Describes a box to both the module's own shape maths and Bullet. The stored size is local;
 * WorldSize applies the object's scale, and half of that feeds the bounds, closest point, ray and
 * Bullet shape alike, so they agree on one box. SetSize is the entry point for changes and reports
 * them through NoteShapeChange.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace fo {
namespace {

// Keeps a box with a zero size on some axis from reaching Bullet without any thickness.
constexpr float kMinHalfExtent = 1e-4f;
// Bullet keeps a collision margin inside boxes; thin boxes need a smaller one.
constexpr float kDefaultMargin = 0.04f;

}  // namespace

void BoxCollider::SetSize(const glm::vec3& size) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f)) {
        Log::Errorf("box size ({}, {}, {}) on \"{}\" refused: sizes must be 0 or more", size.x,
                    size.y, size.z, gameObject().Path());
        return;
    }
    size_ = size;
    NoteShapeChange();
}

glm::vec3 BoxCollider::WorldSize() const {
    // A mirrored object has a negative scale; the absolute value keeps the size usable as a
    // length.
    return glm::abs(size_ * transform().LossyScale());
}

Bounds BoxCollider::bounds() const {
    return shape::BoxBounds(WorldCentre(), WorldRotation(), WorldSize() * 0.5f);
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& point) const {
    return shape::ClosestOnBox(WorldCentre(), WorldRotation(), WorldSize() * 0.5f, point);
}

// Works from the pose and half sizes passed in, not from the transform; dimensions has the meaning
// ScaledDimensions gives it.
std::optional<shape::RayEntry> BoxCollider::RayShape(const glm::vec3& origin,
                                                     const glm::vec3& direction, float maxDistance,
                                                     const glm::vec3& centre,
                                                     const glm::quat& rotation,
                                                     const glm::vec3& dimensions) const {
    return shape::RayBox(origin, direction, maxDistance, centre, rotation, dimensions);
}

glm::vec3 BoxCollider::ScaledDimensions() const {
    return WorldSize() * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& dimensions) const {
    const glm::vec3 half = glm::max(dimensions, glm::vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Half sizes of (0.5, 0.5, 0.02) get a margin of 0.01, while a unit cube keeps 0.04.
    box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace fo
