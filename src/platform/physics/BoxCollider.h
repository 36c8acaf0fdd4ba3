#pragma once
// An oriented box around the collider's centre; its size scales with the object.

#include "platform/physics/Collider.h"

namespace fo {

class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    // Negative sizes are logged and refused.
    void SetSize(const glm::vec3& size);
    // The size after the object's scale (the box's world extent along its own axes).
    glm::vec3 WorldSize() const;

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
    glm::vec3 size_{1.0f};
};

}  // namespace fo
