#pragma once
// Plain value types of the UI toolkit: colours and axis-aligned rectangles.
// Screen coordinates are pixels with the origin at the bottom-left corner and y going up,
// as the renderer's viewport and Camera::ScreenPointToRay use them; canvas units are the
// same axes divided by the canvas's scale factor.

#include <glm/glm.hpp>

#include <algorithm>

namespace fo {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr bool operator==(const Color&) const = default;
};

struct Rect2D {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Half-open on the far edges, so two rectangles that share an edge never both contain
    // a point of it.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    // Empty (zero size) when they do not overlap.
    Rect2D Intersect(const Rect2D& o) const {
        const glm::vec2 lo = glm::max(min, o.min);
        const glm::vec2 hi = glm::min(max(), o.max());
        return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
    }
    bool operator==(const Rect2D&) const = default;
};

}  // namespace fo
