#pragma once
// The GPU meshes of the render components' primitive shapes, in the engine's sizes: unit
// cube, sphere of diameter 1, capsule and cylinder 1 wide and 2 tall, a 10 x 10 plane facing
// up and a 1 x 1 quad facing -Z. Each vertex is a position and a normal.

#include "platform/ui/MeshRenderer.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace fo::frontend {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Triangles (three vertices each) of a shape; a named Mesh is drawn as the unit cube.
std::vector<MeshVertex> BuildPrimitive(PrimitiveType type);

class PrimitiveMeshes {
public:
    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    void Draw(PrimitiveType type) const;

private:
    struct Gpu {
        unsigned vao = 0;
        unsigned vbo = 0;
        int count = 0;
    };
    std::array<Gpu, 7> meshes_{};
};

}  // namespace fo::frontend
