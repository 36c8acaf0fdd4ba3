#pragma once
// A named picture: RGBA8 pixels, rows stored top row first (the usual image order; the
// renderer flips when it uploads). Sprites are immutable once made and shared by every
// image that shows them.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fo {

class Sprite {
public:
    // pixels holds width * height * 4 bytes; a wrong size is a programming error.
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> pixels);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // x from the left, y from the top; coordinates outside are clamped to the edge.
    glm::u8vec4 PixelAt(int x, int y) const;
    // Alpha 0..1 at a point of the picture given as fractions, (0, 0) bottom-left and
    // (1, 1) top-right, as an image's rectangle maps onto it (nearest pixel).
    float AlphaAt(glm::vec2 uv) const;

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace fo
