#pragma once
// Parts of the screen that something drawn above the game holds: ad banners, a display
// cutout. Screens are laid out clear of them (UiSystem::SafeArea), as phone apps keep their
// controls out of the ad slots and the notch. Whoever owns such areas provides an
// implementation to the engine's services; the toolkit never learns what they are.

#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace fo {

struct ReservedArea {
    std::string name;  // what holds it, for messages ("banner 320x50 at top")
    Rect2D rect;       // screen pixels from the bottom-left corner
};

class ScreenReservations {
public:
    virtual ~ScreenReservations() = default;
    // The areas held this moment on a screen of that size.
    virtual std::vector<ReservedArea> Reserved(glm::vec2 screen) const = 0;
};

// The part of the screen left for the game's screens: the whole screen with each reserved
// area cut away by the one edge that keeps the most room (a full-width banner takes a strip
// off the top or bottom, a corner rectangle a strip off its side or its end).
Rect2D SafeAreaOf(glm::vec2 screen, const std::vector<ReservedArea>& reserved);

}  // namespace fo
