#pragma once
// The GPU meshes of the render components' primitive shapes, in the engine's sizes: unit
// cube, sphere of diameter 1, capsule and cylinder 1 wide and 2 tall, a 10 x 10 plane facing
// up and a 1 x 1 quad facing -Z. Each vertex is a position and a normal.
//
// Shapes are drawn instanced: a frame's instances (where each copy stands, its normal matrix,
// colour and kind) go up in one buffer, then each run of one shape is one draw call, so a
// level's thousand boxes, barrels and soldiers' parts cost a handful of draws.

#include "platform/ui/MeshRenderer.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace fo::frontend {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// One drawn copy of a shape, as the mesh program's per-instance attributes read it.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    glm::vec4 color{1.0f};
    glm::vec2 flags{0.0f};  // x: ground (grid and shadows), y: emissive (its own light)
};

// A stretch of the uploaded instances that are all one shape.
struct InstanceRun {
    PrimitiveType shape = PrimitiveType::Cube;
    std::size_t first = 0;
    int count = 0;
};

// Appends the instance at `index` of the buffer being filled to the runs, starting a new run
// when the shape changes; runs before `firstRun` (an earlier pass's) are never extended.
void AddToRuns(std::vector<InstanceRun>& runs, std::size_t firstRun, PrimitiveType shape,
               std::size_t index);

// Triangles (three vertices each) of a shape; a named Mesh is drawn as the unit cube.
std::vector<MeshVertex> BuildPrimitive(PrimitiveType type);

class PrimitiveMeshes {
public:
    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

    // The instances every following DrawRun reads, up to the next upload.
    void UploadInstances(const std::vector<MeshInstance>& instances);
    void DrawRun(const InstanceRun& run) const;

private:
    struct Gpu {
        unsigned vao = 0;
        unsigned vbo = 0;
        int count = 0;
    };
    std::array<Gpu, 7> meshes_{};
    unsigned instanceBuffer_ = 0;
};

}  // namespace fo::frontend
