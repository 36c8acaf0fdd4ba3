#pragma once
// A capsule standing along the object's local Y axis. The height is the full length, caps
// included (never less than the diameter); the radius scales with the larger of the X and Z
// scales, the height with the Y scale.

#include "platform/physics/Collider.h"

namespace fo {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    // Negative values are logged and refused.
    void SetRadius(float radius);
    void SetHeight(float height);
    float WorldRadius() const;
    float WorldHeight() const;

    Bounds bounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    std::optional<shape::RayEntry> RayShape(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, const glm::vec3& centre,
                                            const glm::quat& rotation,
                                            const glm::vec3& dimensions) const override;
    glm::vec3 ScaledDimensions() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& dimensions) const override;

private:
    // Ends of the core segment in world space.
    void Segment(glm::vec3& a, glm::vec3& b) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
};

// A Y-axis capsule of full height `height` (at least 2 * radius).
std::unique_ptr<btCollisionShape> MakeCapsuleShape(float radius, float height);

}  // namespace fo
