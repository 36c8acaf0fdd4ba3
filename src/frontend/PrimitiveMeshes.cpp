/*
 * Builds the primitive shapes as triangle lists, puts each in its own vertex array, and draws runs
 * of instances from one shared buffer. The caller fills a list of instances while AddToRuns groups
 * neighbours of one shape, then calls UploadInstances once and DrawRun for each run. A run holds
 * only indices into the last upload, so it must be drawn before the buffer is filled again.
 * Triangles wind counter-clockwise seen from the side their normal points to.
 */
#include "frontend/PrimitiveMeshes.h"
#include "frontend/GlCounters.h"

#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstddef>

namespace fo::frontend {
namespace {

constexpr int kSegments = 20;  // around; enough for a round look at phone distances
constexpr int kRings = 12;     // pole to pole on a sphere

// Splits the quad along a-c into abc and acd. The corners must run counter-clockwise seen from the
// normal's side, because the normal is stored as given and not checked against the winding.
void AddQuad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
             glm::vec3 normal) {
    out.insert(out.end(),
               {{a, normal}, {b, normal}, {c, normal}, {a, normal}, {c, normal}, {d, normal}});
}

std::vector<MeshVertex> Cube() {
    std::vector<MeshVertex> out;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f);
            glm::vec3 v(0.0f);
            // Taking the next two axes in cyclic order makes u x v point along +axis: for axis 1
            // (Y), u is Z and v is X.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            // On the negative side the outward direction flips, so u and v trade places to keep
            // the winding outward.
            if (sign < 0) {
                std::swap(u, v);
            }
            const glm::vec3 c = n * h;
            AddQuad(out, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return out;
}

// A surface of revolution around Y from a profile of (radius, height) points, bottom to top.
std::vector<MeshVertex> Lathe(const std::vector<glm::vec2>& profile,
                              const std::vector<glm::vec2>& normals) {
    std::vector<MeshVertex> out;
    // Each pair of neighbouring profile points makes a band of kSegments quads, so n points give
    // (n - 1) * 20 * 6 vertices. `normals` must have an entry for each profile point.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < kSegments; ++s) {
            const float a0 = glm::two_pi<float>() * s / kSegments;
            const float a1 = glm::two_pi<float>() * (s + 1) / kSegments;
            // Angle 0 faces +Z and grows towards +X. The profile's x is the distance from the axis
            // and its y the height; the normal is turned by the same angle.
            auto at = [&](std::size_t k, float a) {
                const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
                return MeshVertex{
                    dir * profile[k].x + glm::vec3(0, profile[k].y, 0),
                    glm::normalize(dir * normals[k].x + glm::vec3(0, normals[k].y, 0))};
            };
            const MeshVertex p00 = at(i, a0);
            const MeshVertex p01 = at(i, a1);
            const MeshVertex p10 = at(i + 1, a0);
            const MeshVertex p11 = at(i + 1, a1);
            out.insert(out.end(), {p00, p01, p11, p00, p11, p10});
        }
    }
    return out;
}

std::vector<MeshVertex> Sphere(float radius, float bodyHalf) {
    // Two hemispheres split apart by bodyHalf give the capsule; 0 gives the sphere.
    std::vector<glm::vec2> profile;
    std::vector<glm::vec2> normals;
    for (int r = 0; r <= kRings; ++r) {
        // Runs from -90 degrees at the bottom pole to +90 at the top; with 12 rings, r = 6 is the
        // equator.
        const float polar = glm::pi<float>() * r / kRings - glm::half_pi<float>();
        const glm::vec2 n(std::cos(polar), std::sin(polar));
        const float shift = r * 2 < kRings ? -bodyHalf : bodyHalf;
        // The equator is added twice, at -bodyHalf and then at +bodyHalf, and the band between
        // them is the capsule's straight wall. With radius 0.5 and bodyHalf 0.5 the wall spans
        // -0.5 to 0.5 and the poles sit at -1 and 1. For the sphere that band has no height.
        // kRings must stay even, or no ring falls on the equator.
        if (r * 2 == kRings) {
            profile.push_back({radius, -bodyHalf});
            normals.push_back(n);
        }
        profile.push_back({n.x * radius, n.y * radius + shift});
        normals.push_back(n);
    }
    return Lathe(profile, normals);
}

std::vector<MeshVertex> Cylinder() {
    std::vector<MeshVertex> out =
        Lathe({{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.0f}});
    // The caps have their own vertices with flat normals, so the rim is shaded as a sharp edge.
    // Each is a fan of triangles around its centre.
    for (float y : {-1.0f, 1.0f}) {
        const glm::vec3 n(0, y, 0);
        for (int s = 0; s < kSegments; ++s) {
            float a0 = glm::two_pi<float>() * s / kSegments;
            float a1 = glm::two_pi<float>() * (s + 1) / kSegments;
            // Seen from below the angles run the other way round, so the bottom cap swaps them.
            if (y < 0) {
                std::swap(a0, a1);
            }
            out.insert(out.end(), {{{0, y, 0}, n},
                                   {{0.5f * std::sin(a0), y, 0.5f * std::cos(a0)}, n},
                                   {{0.5f * std::sin(a1), y, 0.5f * std::cos(a1)}, n}});
        }
    }
    return out;
}

}  // namespace

std::vector<MeshVertex> BuildPrimitive(PrimitiveType type) {
    std::vector<MeshVertex> out;
    switch (type) {
        case PrimitiveType::Sphere:
            return Sphere(0.5f, 0.0f);
        case PrimitiveType::Capsule:
            return Sphere(0.5f, 0.5f);
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Plane:
            AddQuad(out, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
            return out;
        case PrimitiveType::Quad:
            AddQuad(out, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0},
                    {0, 0, -1});
            return out;
        case PrimitiveType::Cube:
        case PrimitiveType::Mesh:
            return Cube();
    }
    return Cube();
}

void AddToRuns(std::vector<InstanceRun>& runs, std::size_t firstRun, PrimitiveType shape,
               std::size_t index) {
    // The size test keeps an earlier pass's run from growing and also guards back() on an empty
    // list. The index must follow the run directly: cube, cube, sphere at 0, 1, 2 give {Cube, 0,
    // 2} and {Sphere, 2, 1}.
    if (runs.size() > firstRun && runs.back().shape == shape &&
        runs.back().first + static_cast<std::size_t>(runs.back().count) == index) {
        ++runs.back().count;
    } else {
        runs.push_back({shape, index, 1});
    }
}

namespace {

// The mesh program's per-instance attributes (see SceneRenderer's shader).
constexpr GLuint kModelAttribute = 2;   // a mat4: four locations
constexpr GLuint kNormalAttribute = 6;  // a mat3: three locations
// A matrix takes one location per column, so these numbers follow on: 2 + 4 = 6 and 6 + 3 = 9. The
// constructor's loop relies on there being no gap from 2 to 10.
constexpr GLuint kColorAttribute = 9;
constexpr GLuint kFlagsAttribute = 10;

// Writes into the vertex array bound now and ties it to the buffer bound to GL_ARRAY_BUFFER now,
// so both must be bound first. The pointers are really byte offsets into that buffer: first = 3
// starts three whole instances in.
void PointInstanceAttributes(std::size_t first) {
    const std::size_t base = first * sizeof(MeshInstance);
    auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(
            kNormalAttribute + column, 3, GL_FLOAT, GL_FALSE, stride,
            at(offsetof(MeshInstance, normalMatrix) + column * sizeof(glm::vec3)));
    }
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(kFlagsAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, flags)));
}

}  // namespace

PrimitiveMeshes::PrimitiveMeshes() {
    glGenBuffers(1, &instanceBuffer_);
    // The slot number is the PrimitiveType value, and DrawRun indexes by the same value, so the
    // array must have a slot for each type.
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        const std::vector<MeshVertex> vertices = BuildPrimitive(static_cast<PrimitiveType>(i));
        Gpu& gpu = meshes_[i];
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // Attributes 0 and 1 keep the vertex buffer they were set up with; only the pointers set
        // from here on use the instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint a = kModelAttribute; a <= kFlagsAttribute; ++a) {
            glEnableVertexAttribArray(a);
            // Moves on once per instance instead of once per vertex.
            glVertexAttribDivisor(a, 1);
        }
        PointInstanceAttributes(0);
        gpu.count = static_cast<int>(vertices.size());
    }
    // Unbound so that later attribute calls do not change the last shape's vertex array.
    glBindVertexArray(0);
}

PrimitiveMeshes::~PrimitiveMeshes() {
    for (Gpu& gpu : meshes_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    glDeleteBuffers(1, &instanceBuffer_);
}

void PrimitiveMeshes::UploadInstances(const std::vector<MeshInstance>& instances) {
    ++GlFrameCounters().bufferBinds;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    ++GlFrameCounters().bufferUploads;
    // Replaces the whole store under the same buffer name, so the vertex arrays stay attached to
    // it and an earlier upload's contents are gone.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
}

void PrimitiveMeshes::DrawRun(const InstanceRun& run) const {
    if (run.count <= 0) {
        return;
    }
    const Gpu& gpu = meshes_[static_cast<std::size_t>(run.shape)];
    ++GlFrameCounters().bufferBinds;
    glBindVertexArray(gpu.vao);
    // The run's instances: the attributes read from its first one on (the instance buffer is
    // bound to the array buffer by UploadInstances).
    ++GlFrameCounters().bufferBinds;
    // Binding a vertex array does not restore the GL_ARRAY_BUFFER binding, and the attribute
    // pointers take their buffer from it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The pointers are set anew for each draw, so runs can come in any order and two runs of one
    // shape can share its vertex array.
    PointInstanceAttributes(run.first);
    ++GlFrameCounters().drawCalls;
    glDrawArraysInstanced(GL_TRIANGLES, 0, gpu.count, run.count);
}

}  // namespace fo::frontend
