/*
 * Shapes end up as vertex triples in one list: a line becomes a quad, and a quad becomes two
 * triangles sharing the a-c diagonal.
 */
#include "platform/ui/ShapeGraphic.h"

namespace fo {

void ShapeGraphic::AddTriangle(ShapeVertex a, ShapeVertex b, ShapeVertex c) {
    triangles_.insert(triangles_.end(), {a, b, c});
}

void ShapeGraphic::AddQuad(ShapeVertex a, ShapeVertex b, ShapeVertex c, ShapeVertex d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void ShapeGraphic::AddLine(glm::vec2 a, glm::vec2 b, float width, Color color) {
    const glm::vec2 along = b - a;
    const float length = glm::length(along);
    // The length divides below, so a stroke too short to have a direction adds nothing.
    if (length <= 1e-6f || width <= 0.0f) {
        return;
    }
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    AddQuad({a - side, color}, {b - side, color}, {b + side, color}, {a + side, color});
}

}  // namespace fo
