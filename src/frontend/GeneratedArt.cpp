#include "frontend/GeneratedArt.h"

#include "platform/ui/UiTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>

namespace fo::frontend {
namespace {

struct Look {
    const char* word;  // lower case, found anywhere in the name
    SpriteShape shape;
    Color color;
};

// First match wins: "StarBg" (the glow behind the level's stars) before a star.
const std::array kLooks{
    // Radar marks are white so each mark's own colour tints them.
    Look{"markerenemy", SpriteShape::Diamond, Color::White()},
    Look{"marker", SpriteShape::Circle, Color::White()},
    Look{"starbg", SpriteShape::Circle, Color::Rgba8(255, 236, 170, 90)},
    Look{"star", SpriteShape::Star, Color::Rgba8(255, 200, 40)},
    Look{"coin", SpriteShape::Circle, Color::Rgba8(250, 190, 40)},
    Look{"spin", SpriteShape::Ring, Color::Rgba8(70, 150, 235)},
    Look{"sun", SpriteShape::Circle, Color::Rgba8(255, 255, 255)},
    Look{"success", SpriteShape::Check, Color::Rgba8(60, 190, 80)},
    Look{"grenade", SpriteShape::Circle, Color::Rgba8(96, 112, 60)},
    Look{"health", SpriteShape::Plus, Color::Rgba8(220, 50, 50)},
    Look{"lock", SpriteShape::Diamond, Color::Rgba8(150, 150, 160)},
    Look{"weapon", SpriteShape::Arrow, Color::Rgba8(60, 66, 74)},
    Look{"gun", SpriteShape::Arrow, Color::Rgba8(60, 66, 74)},
    Look{"close", SpriteShape::Cross, Color::Rgba8(230, 230, 230)},
    Look{"check", SpriteShape::Check, Color::Rgba8(80, 200, 90)},
};

// Works byte by byte. The lambda takes an unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold in a UTF-8 name.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

void ProvideGeneratedArt(SpriteAtlas& atlas, std::string_view name) {
    // Art already in the atlas wins, and a second call for the same name stops here.
    if (name.empty() || atlas.Has(name)) {
        return;
    }
    const std::string lower = Lower(name);
    SpriteRecipe recipe;
    recipe.shape = SpriteShape::RoundedRect;
    recipe.width = 192;  // content pictures are shown large (reward and star screens)
    recipe.height = 192;
    Color color = Color::Rgba8(90, 100, 116);
    for (const Look& look : kLooks) {
        if (lower.find(look.word) != std::string::npos) {
            recipe.shape = look.shape;
            color = look.color;
            break;
        }
    }
    SpritePtr white = GenerateSprite(std::string(name), recipe);
    std::vector<std::uint8_t> pixels = white->pixels();
    // Four bytes per pixel, so the size must be a multiple of four. Each channel is scaled by the
    // tint and cut to a whole number. Alpha is scaled too, which keeps the "starbg" glow
    // see-through.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(pixels[i] * color.r);
        pixels[i + 1] = static_cast<std::uint8_t>(pixels[i + 1] * color.g);
        pixels[i + 2] = static_cast<std::uint8_t>(pixels[i + 2] * color.b);
        pixels[i + 3] = static_cast<std::uint8_t>(pixels[i + 3] * color.a);
    }
    atlas.Add(std::make_shared<Sprite>(std::string(name), white->width(), white->height(),
                                       std::move(pixels)));
}

}  // namespace fo::frontend
