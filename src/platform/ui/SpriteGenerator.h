#pragma once
// Pictures drawn from a recipe until the art exists: white shapes on a transparent ground
// (images tint them with their colour), with a one-pixel soft edge. The same recipe always
// gives the same pixels.

#include "platform/ui/Sprite.h"

#include <string>

namespace fo {

enum class SpriteShape {
    Rect,         // opaque everywhere
    RoundedRect,  // a button or panel with transparent corners
    Circle,
    Ring,
    Triangle,  // pointing down (a drop-down arrow)
    Arrow,     // pointing right
    Star,      // five points
    Check,
    Cross,  // an X (close, refused)
    Diamond,
    Plus,  // a first-aid cross: a health box, never to be taken for a refusal
};

struct SpriteRecipe {
    SpriteShape shape = SpriteShape::Rect;
    int width = 64;
    int height = 64;
    float cornerRadius = 0.25f;  // RoundedRect: fraction of the shorter side
};

SpritePtr GenerateSprite(std::string name, const SpriteRecipe& recipe);

// The picture shown for a name the atlas does not know: an opaque magenta and black
// checkerboard, so a missing picture is obvious on screen and still takes taps.
SpritePtr GeneratePlaceholder(std::string name);

}  // namespace fo
