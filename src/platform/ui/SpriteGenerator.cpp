/*
 * Turns a recipe into pixels by measuring, at each pixel centre, the signed distance to the
 * shape's edge and converting it to alpha. GenerateSprite runs the loop, Distance picks the
 * formula for the shape, and the helpers above it measure boxes, strokes and polygons. Colour is
 * constant white there, so the shape lives in alpha alone. The placeholder uses no distances and
 * fills its checkerboard directly.
 */
#include "platform/ui/SpriteGenerator.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace fo {
namespace {

// Signed distances in pixels, negative inside; p is relative to the picture's centre, y up.

float RoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    // q is measured from the centre of the corner arc; taking off the radius at the end moves the
    // edge back out. With half (32, 32) and radius 16, p = (32, 0) gives q = (16, -16) and 16 + 0
    // - 16 = 0, on the edge.
    const glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    // The share of the way from a to b that lies nearest to p; the clamp gives strokes round ends.
    // The two ends must differ, as their squared distance is the divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Exact for any simple polygon: distance to the nearest edge, sign from the crossing count.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Squared until the final root. Reading v[0] needs a non-empty list.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        // The edge spans p's height and passes on the counted side. An odd number of such
        // crossings leaves the sign negative, inside; pairing >= with < keeps a vertex shared by
        // two edges from counting twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            sign = -sign;
        }
    }
    return sign * std::sqrt(d);
}

std::vector<glm::vec2> Scaled(std::vector<glm::vec2> unit, glm::vec2 half) {
    for (auto& v : unit) {
        v *= half;
    }
    return unit;
}

std::vector<glm::vec2> StarPoints(glm::vec2 half) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Even points are tips and odd ones notches, 36 degrees apart, starting straight up.
        const float radius = (i % 2 == 0) ? 0.95f : 0.4f;
        const float angle = std::numbers::pi_v<float> * (0.5f + i * 0.2f);
        points.push_back(glm::vec2(std::cos(angle), std::sin(angle)) * radius * half);
    }
    return points;
}

float Distance(const SpriteRecipe& r, glm::vec2 p) {
    const glm::vec2 half{r.width * 0.5f, r.height * 0.5f};
    const float shortHalf = std::min(half.x, half.y);
    // Half the line's width, since it is taken off a distance to the centre line: 4.48 for a 64x64
    // picture, so lines about 9 pixels wide.
    const float stroke = shortHalf * 0.14f;
    switch (r.shape) {
        case SpriteShape::Rect:
            return -1e6f;
        case SpriteShape::RoundedRect:
            // The fraction is of the full shorter side, hence the 2: 0.25 of 64 gives 16 pixels.
            // Above 0.5 the corner arcs would overlap.
            return RoundedBox(p, half, std::clamp(r.cornerRadius, 0.0f, 0.5f) * 2 * shortHalf);
        case SpriteShape::Circle:
            return glm::length(p) - shortHalf;
        case SpriteShape::Ring:
            return std::abs(glm::length(p) - shortHalf * 0.8f) - stroke;
        case SpriteShape::Triangle:
            return Polygon(p, Scaled({{-0.8f, 0.5f}, {0.8f, 0.5f}, {0.0f, -0.5f}}, half));
        case SpriteShape::Arrow:
            return Polygon(p, Scaled({{-0.5f, 0.8f}, {0.6f, 0.0f}, {-0.5f, -0.8f}}, half));
        case SpriteShape::Star:
            return Polygon(p, StarPoints(half));
        case SpriteShape::Check: {
            const glm::vec2 a = glm::vec2(-0.6f, 0.0f) * half;
            const glm::vec2 b = glm::vec2(-0.2f, -0.45f) * half;
            const glm::vec2 c = glm::vec2(0.65f, 0.5f) * half;
            return std::min(Segment(p, a, b), Segment(p, b, c)) - stroke;
        }
        case SpriteShape::Cross: {
            const glm::vec2 a = glm::vec2(0.6f) * half;
            const glm::vec2 b = glm::vec2(0.6f, -0.6f) * half;
            return std::min(Segment(p, -a, a), Segment(p, -b, b)) - stroke;
        }
        case SpriteShape::Diamond:
            return Polygon(p, Scaled({{0, 0.95f}, {0.95f, 0}, {0, -0.95f}, {-0.95f, 0}}, half));
        case SpriteShape::Plus: {
            const float arm = shortHalf * 0.28f;  // half the arms' width
            const float reach = shortHalf * 0.85f;
            return std::min(RoundedBox(p, {reach, arm}, arm * 0.3f),
                            RoundedBox(p, {arm, reach}, arm * 0.3f));
        }
    }
    return -1e6f;
}

}  // namespace

SpritePtr GenerateSprite(std::string name, const SpriteRecipe& recipe) {
    // The clamped size goes into the copied recipe too, so Distance centres the shape on the same
    // size as the loop.
    const int w = std::max(1, recipe.width);
    const int h = std::max(1, recipe.height);
    SpriteRecipe r = recipe;
    r.width = w;
    r.height = h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows run downwards but y points up, so y is flipped: pixel (0, 0) of 64x64 is at
            // (-31.5, 31.5).
            const glm::vec2 p{x + 0.5f - w * 0.5f, h * 0.5f - (y + 0.5f)};
            // An edge through the pixel centre gives 0.5, alpha 128; half a pixel further in is
            // opaque, half a pixel further out is clear.
            const float coverage = std::clamp(0.5f - Distance(r, p), 0.0f, 1.0f);
            std::uint8_t* px = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return std::make_shared<Sprite>(std::move(name), w, h, std::move(pixels));
}

SpritePtr GeneratePlaceholder(std::string name) {
    constexpr int kSize = 16;
    constexpr int kCell = 4;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            std::uint8_t* px = &pixels[(y * kSize + x) * 4];
            px[0] = magenta ? 255 : 0;
            px[1] = 0;
            px[2] = magenta ? 255 : 0;
            px[3] = 255;
        }
    }
    return std::make_shared<Sprite>(std::move(name), kSize, kSize, std::move(pixels));
}

}  // namespace fo
