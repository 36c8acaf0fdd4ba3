#include "platform/sdk/gma/BannerFrame.h"

#include <algorithm>

namespace fo::gma {

float PixelsPerDp(glm::vec2 screen) {
    return screen.y / 411.0f;
}

BannerFrame FrameOf(const AdSize& size, AdPosition position, glm::vec2 screen) {
    const float k = PixelsPerDp(screen);
    // Strip banners (adaptive or standard) take at most an eighth of a landscape screen's
    // height, as the networks' own limits say; the medium rectangle keeps its shape.
    const bool strip = size.Height() <= 90;
    const float height = size.Height() * k;
    const glm::vec2 extent(
        std::min(size.Width() * k, screen.x),
        std::min(strip ? std::min(height, screen.y * 0.125f) : height, screen.y));
    const float centre = (screen.x - extent.x) * 0.5f;
    const float right = screen.x - extent.x;
    const float top = screen.y - extent.y;
    glm::vec2 at{centre, 0.0f};
    switch (position) {
        case AdPosition::kTop:
            at = {centre, top};
            break;
        case AdPosition::kBottom:
            at = {centre, 0.0f};
            break;
        case AdPosition::kTopLeft:
            at = {0.0f, top};
            break;
        case AdPosition::kTopRight:
            at = {right, top};
            break;
        case AdPosition::kBottomLeft:
            at = {0.0f, 0.0f};
            break;
        case AdPosition::kBottomRight:
            at = {right, 0.0f};
            break;
    }
    return {size, position, at, extent};
}

}  // namespace fo::gma
