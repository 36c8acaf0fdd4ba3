#pragma once
// Where a showing banner view sits on the screen, as the phone SDK places it: its size in
// density-independent pixels turned into screen pixels, at the edge or corner its position
// names. The desktop overlay draws banners here and the game's screens keep clear of it.

#include "platform/sdk/gma/AdTypes.h"

#include <glm/glm.hpp>

#include <vector>

namespace fo::gma {

struct BannerFrame {
    AdSize size{0, 0};
    AdPosition position = AdPosition::kBottom;
    glm::vec2 min{0.0f};  // screen pixels from the bottom-left corner
    glm::vec2 extent{0.0f};
};

// Screen pixels per dp on a phone held landscape: its height is 411 dp.
float PixelsPerDp(glm::vec2 screen);

// The frame of a banner of that size and position on a screen of that size (pixels).
BannerFrame FrameOf(const AdSize& size, AdPosition position, glm::vec2 screen);

}  // namespace fo::gma
