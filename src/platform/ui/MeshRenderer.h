#pragma once
// The look of a 3D object: a primitive shape (or a named mesh the renderer loads) in one
// colour, scaled and placed by the object's transform. Primitive sizes follow the usual
// engine shapes: unit cube, sphere of diameter 1, capsule and cylinder 1 wide and 2 tall,
// plane 10 x 10 lying flat (normal +Y), quad 1 x 1 facing -Z.

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <string>

namespace fo {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Mesh };

const char* ToString(PrimitiveType type);

// An axis-aligned box in world space.
struct RenderBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type, Color c = Color::White())
        : primitive(type), color(c) {}

    PrimitiveType primitive = PrimitiveType::Cube;
    std::string meshName;  // used when primitive is Mesh
    Color color = Color::White();
    // Hidden renderers stay in the scene (and keep their colliders) but are not drawn.
    bool visible = true;
    // Flashes, tracers and lamps: drawn in their own colour, without sun, shade or fog.
    bool unlit = false;

    // Half the size of the shape in the object's own space; a Mesh is taken as a unit cube
    // until meshes carry their own bounds.
    glm::vec3 LocalExtents() const;
    RenderBounds WorldBounds() const;
    // Visible, enabled and on an active object.
    bool IsDrawn() const { return visible && IsActiveAndEnabled(); }
};

}  // namespace fo
