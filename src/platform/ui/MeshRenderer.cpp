/*
 * Gives each primitive its name and local half-size, and derives a world box from that half-size
 * and the object's transform. The box is computed anew on each call, so it follows changes of
 * shape or transform.
 */
#include "platform/ui/MeshRenderer.h"

#include "platform/engine/GameObject.h"

#include <limits>

namespace fo {

const char* ToString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::Mesh:
            return "Mesh";
    }
    return "?";
}

glm::vec3 MeshRenderer::LocalExtents() const {
    switch (primitive) {
        case PrimitiveType::Sphere:
            return {0.5f, 0.5f, 0.5f};
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case PrimitiveType::Plane:
            return {5.0f, 0.0f, 5.0f};
        case PrimitiveType::Quad:
            return {0.5f, 0.5f, 0.0f};
        case PrimitiveType::Cube:
        case PrimitiveType::Mesh:
            break;
    }
    // Cube and Mesh break out of the switch to share this unit-cube result.
    return {0.5f, 0.5f, 0.5f};
}

RenderBounds MeshRenderer::WorldBounds() const {
    const glm::mat4 toWorld = transform().LocalToWorld();
    const glm::vec3 e = LocalExtents();
    // Starts inside out, so the first corner replaces both min and max.
    RenderBounds b{glm::vec3(std::numeric_limits<float>::max()),
                   glm::vec3(std::numeric_limits<float>::lowest())};
    // Each bit of corner picks the sign on one axis: 5 is binary 101, giving +x, -y, +z. The
    // result encloses the turned local box, not the exact shape; a sphere turned 45 degrees about
    // Y gets a box about 1.41 wide.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{(corner & 1) ? e.x : -e.x, (corner & 2) ? e.y : -e.y,
                              (corner & 4) ? e.z : -e.z};
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        b.min = glm::min(b.min, world);
        b.max = glm::max(b.max, world);
    }
    return b;
}

}  // namespace fo
