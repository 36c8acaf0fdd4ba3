/*
 * Stores the pixels and reads them by column and row or by fraction.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace fo {

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {
    assert(width_ > 0 && height_ > 0 && "a sprite needs a positive size");
    assert(pixels_.size() == static_cast<std::size_t>(width_) * height_ * 4 &&
           "sprite pixels must be width * height RGBA8 values");
}

glm::u8vec4 Sprite::PixelAt(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Widened before multiplying so that large pictures do not overflow int; each pixel takes 4
    // bytes.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

float Sprite::AlphaAt(glm::vec2 uv) const {
    const int x = static_cast<int>(std::floor(uv.x * width_));
    // Rows count from the top, so uv.y is flipped: 1 gives row 0, and 0 gives height_, which
    // PixelAt clamps to the last row.
    const int row = static_cast<int>(std::floor((1.0f - uv.y) * height_));
    return PixelAt(x, row).a / 255.0f;
}

}  // namespace fo
