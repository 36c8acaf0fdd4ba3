#pragma once
// A sphere around the collider's centre. The radius scales with the object's largest scale.

#include "platform/physics/Collider.h"

namespace fo {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    // Negative radii are logged and refused.
    void SetRadius(float radius);
    // The radius after the object's scale.
    float WorldRadius() const;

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
    float radius_ = 0.5f;
};

}  // namespace fo
