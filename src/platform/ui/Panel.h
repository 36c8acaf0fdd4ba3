#pragma once
// A screen or section background: an image of the rounded "Background" picture in
// translucent white. Controllers show and hide panels to switch screens; a shown panel
// takes the taps that miss its controls, so what lies behind it cannot be pressed.

#include "platform/ui/Image.h"

namespace fo {

class Panel : public Image {
public:
    Panel() : Image("Background") { color = Color::Rgba8(255, 255, 255, 100); }
};

}  // namespace fo
