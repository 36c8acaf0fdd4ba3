#pragma once
// The game's font: DejaVu Sans baked once into a single-channel texture with stb_truetype,
// and the layout of a label's glyphs inside its rectangle (word wrap, alignment, new lines).

#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fo::frontend {

// One glyph on screen: where (pixels) and which part of the atlas (uv, 0..1).
struct GlyphQuad {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
};

class FontAtlas {
public:
    // Looks for DejaVu Sans where Debian's fonts-dejavu-core puts it; null (logged) when the
    // font is missing, and labels are then left out.
    static std::unique_ptr<FontAtlas> Load();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    unsigned texture() const { return texture_; }
    // Lays out text of `pixelSize` inside `rect` (pixels, y up) by the alignment. Lines wider
    // than the rect wrap at spaces; text taller than the rect overflows it, as labels do.
    std::vector<GlyphQuad> Layout(std::string_view text, float pixelSize, const Rect2D& rect,
                                  TextAnchor alignment) const;
    // Width of one line of text at a size, in pixels.
    float LineWidth(std::string_view text, float pixelSize) const;
    // A label as the screen letters it in `pixelRect` at `pixelsPerUnit`: its font size in
    // pixels, a one-line label too long for its box shrunk to fit rather than wrapped out.
    std::vector<GlyphQuad> LayoutLabel(const Text& text, const Rect2D& pixelRect,
                                       float pixelsPerUnit) const;

private:
    struct Glyph {
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        glm::vec2 offset{0.0f};  // top-left corner from the pen, baked pixels, y down
        glm::vec2 size{0.0f};
        float advance = 0.0f;
    };
    FontAtlas() = default;
    const Glyph* Find(char32_t code) const;

    std::vector<Glyph> glyphs_;  // code points kFirst .. kFirst + count
    float bakedSize_ = 48.0f;
    float ascent_ = 0.0f;   // baked pixels
    float lineGap_ = 0.0f;  // baseline to baseline, baked pixels
    unsigned texture_ = 0;
};

// Decodes UTF-8 into code points; broken bytes come out as '?'.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace fo::frontend
