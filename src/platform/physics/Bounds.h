#pragma once
// A world-space axis-aligned box (a collider's bounds).

#include <glm/glm.hpp>

namespace fo {

struct Bounds {
    glm::vec3 centre{0.0f};
    glm::vec3 extents{0.0f};  // half the size on each axis

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 min() const { return centre - extents; }
    glm::vec3 max() const { return centre + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - centre);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }
};

}  // namespace fo
