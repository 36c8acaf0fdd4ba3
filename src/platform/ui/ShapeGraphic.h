#pragma once
// Flat shapes drawn in a UI rect: coloured triangles given in fractions of the rect
// ((0, 0) bottom-left .. (1, 1) top-right), each corner with its own colour so an edge can
// fade out. Radars, hit marks and screen-edge flashes are made of these; whoever owns the
// graphic rebuilds its triangles when what it shows changes. It takes no taps.

#include "platform/ui/Graphic.h"

#include <glm/glm.hpp>

#include <vector>

namespace fo {

struct ShapeVertex {
    glm::vec2 at{0.0f};  // fractions of the rect
    Color color = Color::White();
};

class ShapeGraphic : public Graphic {
public:
    ShapeGraphic() { raycastTarget = false; }

    // Three vertices per triangle; the graphic's own colour tints them all.
    const std::vector<ShapeVertex>& triangles() const { return triangles_; }

    void Clear() { triangles_.clear(); }
    void AddTriangle(ShapeVertex a, ShapeVertex b, ShapeVertex c);
    // A quad a-b-c-d (in order round its edge) as two triangles.
    void AddQuad(ShapeVertex a, ShapeVertex b, ShapeVertex c, ShapeVertex d);
    // A straight stroke from `a` to `b`, `width` wide (fractions of the rect's width; the
    // rect is taken as square, as the shapes drawn with strokes are).
    void AddLine(glm::vec2 a, glm::vec2 b, float width, Color color);

    bool IsRaycastLocationValid(const Rect2D&, glm::vec2) const override { return false; }

    std::string TypeName() const override { return "ShapeGraphic"; }

private:
    std::vector<ShapeVertex> triangles_;
};

}  // namespace fo
