/*
 * Bakes the first system font that can be read into one single-channel GL texture, then turns
 * UTF-8 text into textured quads placed in a pixel rectangle whose y grows upwards. Load has to
 * run first, with a GL context current, because it fills the glyph table and metrics that
 * measuring and layout read. LayoutLabel picks the pixel size and hands over to Layout, which
 * breaks lines, aligns the block and emits the quads. Metrics are kept at the baked size and
 * scaled for each call, so one atlas serves every label size.
 */
#include "frontend/FontAtlas.h"
#include "frontend/GlCounters.h"

#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

#include <epoxy/gl.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <array>
#include <iterator>

namespace fo::frontend {
namespace {

// Glyphs are stored in code order from here, so a code's index is code - kFirst: 'A' (65) sits at
// 33.
constexpr char32_t kFirst = 32;
constexpr int kCount = 256 - 32;  // ASCII and Latin-1: the game's texts and names
constexpr int kAtlasSize = 1024;
constexpr float kBakedSize = 48.0f;

// Tried in order; the first path that yields bytes wins, so the bold face is preferred.
constexpr std::array kFontPaths{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// A system font is a few hundred kilobytes; anything else at its path is no font.
constexpr std::uint64_t kMaxFontBytes = 32u << 20;

std::vector<unsigned char> ReadFile(const char* path) {
    fo::RegularFileRead read = fo::ReadRegularFile(path, kMaxFontBytes, fo::LinkPolicy::Follow);
    return {read.bytes.begin(), read.bytes.end()};
}

}  // namespace

// Malformed input never stops decoding: a bad lead byte, a sequence cut off by the end of the text
// or a wrong continuation byte becomes '?' and skips one byte, so decoding picks up again at the
// very next one.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For C3 A9, extra is 1: C3 & 1F gives
        // 3, and (3 << 6) | 29 gives E9, which is 'é'.
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        bool broken = false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            broken = broken || (next >> 6) != 2;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(broken ? U'?' : code);
        i += broken ? 1 : extra + 1;
    }
    return out;
}

std::unique_ptr<FontAtlas> FontAtlas::Load() {
    std::vector<unsigned char> ttf;
    for (const char* path : kFontPaths) {
        ttf = ReadFile(path);
        if (!ttf.empty()) {
            break;
        }
    }
    if (ttf.empty()) {
        Log::Error(
            "no DejaVu font found (scripts/setup installs fonts-dejavu-core); labels are "
            "not drawn");
        return nullptr;
    }
    std::vector<unsigned char> bitmap(kAtlasSize * kAtlasSize);
    std::vector<stbtt_packedchar> packed(kCount);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, bitmap.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        Log::Error("cannot bake the font");
        return nullptr;
    }
    // Must come after PackBegin and before the range is packed, as it sets how finely the glyphs
    // are rasterised.
    stbtt_PackSetOversampling(&pack, 2, 2);
    stbtt_PackFontRange(&pack, ttf.data(), 0, kBakedSize, kFirst, kCount, packed.data());
    stbtt_PackEnd(&pack);

    stbtt_fontinfo info;
    stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);

    std::unique_ptr<FontAtlas> font(new FontAtlas());
    font->bakedSize_ = kBakedSize;
    font->ascent_ = ascent * scale;
    // stb gives the descent as a negative number, so subtracting it adds the depth below the
    // baseline.
    font->lineGap_ = (ascent - descent + gap) * scale;
    for (const stbtt_packedchar& p : packed) {
        Glyph g;
        g.uvMin = {p.x0 / float(kAtlasSize), p.y0 / float(kAtlasSize)};
        g.uvMax = {p.x1 / float(kAtlasSize), p.y1 / float(kAtlasSize)};
        g.offset = {p.xoff, p.yoff};
        // Taken from the offsets rather than the atlas rectangle: with 2x2 oversampling the
        // rectangle covers about twice as many texels as the glyph has baked pixels.
        g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
        g.advance = p.xadvance;
        font->glyphs_.push_back(g);
    }
    glGenTextures(1, &font->texture_);
    ++GlFrameCounters().textureBinds;
    glBindTexture(GL_TEXTURE_2D, font->texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ++GlFrameCounters().textureUploads;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 bitmap.data());
    // Back to GL's default, so later uploads elsewhere don't inherit the tight row packing.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return font;
}

// Needs the GL context that owns the texture to be current.
FontAtlas::~FontAtlas() {
    if (texture_) {
        glDeleteTextures(1, &texture_);
    }
}

// Never null on a loaded atlas: codes outside 32..255, control characters included, fall back to
// '?'.
const FontAtlas::Glyph* FontAtlas::Find(char32_t code) const {
    if (code < kFirst || code >= kFirst + glyphs_.size()) {
        code = '?';
    }
    return &glyphs_[code - kFirst];
}

// Measures a single line; a line break would be counted as the width of a '?'.
float FontAtlas::LineWidth(std::string_view text, float pixelSize) const {
    float width = 0.0f;
    for (char32_t c : DecodeUtf8(text)) {
        width += Find(c)->advance;
    }
    return width * pixelSize / bakedSize_;
}

std::vector<GlyphQuad> FontAtlas::LayoutLabel(const Text& text, const Rect2D& pixelRect,
                                              float pixelsPerUnit) const {
    float pixelSize = static_cast<float>(text.fontSize) * pixelsPerUnit;
    const float width = LineWidth(text.text(), pixelSize);
    // Shrinks only a one-line label that is too wide for a box without the height for two lines;
    // others keep their size and may wrap. A 40-pixel label 400 wide in a 300 by 60 box becomes 40
    // * 300 / 400 * 0.96 = 28.8 pixels, about 288 wide, and the spare 4% keeps Layout from
    // wrapping it. The floor of 8 means a very narrow box can still overflow.
    if (width > pixelRect.size.x && pixelRect.size.y < pixelSize * 2.2f &&
        text.text().find('\n') == std::string::npos) {
        pixelSize = std::max(pixelSize * pixelRect.size.x / width * 0.96f, 8.0f);
    }
    return Layout(text.text(), pixelSize, pixelRect, text.alignment);
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, float pixelSize, const Rect2D& rect,
                                         TextAnchor alignment) const {
    const float k = pixelSize / bakedSize_;
    const std::u32string codes = DecodeUtf8(text);
    // Break into lines: explicit new lines, then words that would pass the right edge.
    std::vector<std::u32string> lines(1);
    std::vector<float> widths(1, 0.0f);
    std::size_t i = 0;
    while (i < codes.size()) {
        if (codes[i] == U'\n') {
            lines.emplace_back();
            widths.push_back(0.0f);
            ++i;
            continue;
        }
        std::size_t end = i;
        float wordWidth = 0.0f;
        // A chunk is a word with its leading space, so "ab cd" splits into "ab" and " cd". Taking
        // the first character even when it is a space guarantees that the loop moves on.
        while (end < codes.size() && codes[end] != U'\n' && (end == i || codes[end] != U' ')) {
            wordWidth += Find(codes[end])->advance * k;
            ++end;
        }
        // Only a line that already holds something is broken, so a word wider than the box gets a
        // line to itself and overflows. The half pixel absorbs rounding.
        if (widths.back() > 0.0f && widths.back() + wordWidth > rect.size.x + 0.5f) {
            lines.emplace_back();
            widths.push_back(0.0f);
            if (codes[i] == U' ') {  // the break eats the space
                wordWidth -= Find(U' ')->advance * k;
                ++i;
            }
        }
        lines.back().append(codes, i, end - i);
        widths.back() += wordWidth;
        i = end;
    }
    const int a = static_cast<int>(alignment);
    // The anchor's value counts row by row, three to a row: 5 gives column 2 and row 1, right and
    // middle.
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    const float lineHeight = lineGap_ * k;
    const float blockHeight = lineHeight * lines.size();
    float top = rect.max().y;
    if (row == 1) {
        top = rect.center().y + blockHeight * 0.5f;
    } else if (row == 2) {
        top = rect.min.y + blockHeight;
    }
    std::vector<GlyphQuad> quads;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float x = rect.min.x;
        if (column == 1) {
            x = rect.center().x - widths[l] * 0.5f;
        } else if (column == 2) {
            x = rect.max().x - widths[l];
        }
        // Nudged down a little: the line box holds the descent, which sits below the centre.
        const float baseline = top - lineHeight * l - ascent_ * k - lineHeight * 0.05f;
        for (char32_t c : lines[l]) {
            const Glyph* g = Find(c);
            if (g->size.x > 0) {
                // stb measures offsets downwards from the baseline while y here grows upwards,
                // hence the subtraction. The bitmap's first row is the glyph's top, so the quad's
                // lower corner takes the larger v.
                const glm::vec2 topLeft(x + g->offset.x * k, baseline - g->offset.y * k);
                quads.push_back({{topLeft.x, topLeft.y - g->size.y * k},
                                 {topLeft.x + g->size.x * k, topLeft.y},
                                 {g->uvMin.x, g->uvMax.y},
                                 {g->uvMax.x, g->uvMin.y}});
            }
            x += g->advance * k;
        }
    }
    return quads;
}

}  // namespace fo::frontend
