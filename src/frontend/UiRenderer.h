#pragma once
// Draws the engine's canvases: every shown root canvas back to front as the UI system lays it
// out, images (sprite, tint, fill), panels and labels, with masks clipping what they hold.
// Controls look their state: a control the pointer holds is drawn pressed, one under the
// pointer lit, one the player cannot use faded. The overlays (frame time, help) use the same
// drawing in plain screen pixels.

#include "frontend/FontAtlas.h"
#include "frontend/GlProgram.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fo {
class Engine;
class GameObject;
class Image;
class ModelPreview;
class ShapeGraphic;
class Sprite;
class SpriteAtlas;
class Text;
class UiSystem;
namespace touch {
class VirtualJoystick;
}
}  // namespace fo

namespace fo::frontend {

// What the pointer is doing to the controls this frame.
struct PointerState {
    const GameObject* hovered = nullptr;  // the control under the pointer
    const GameObject* pressed = nullptr;  // the control the held button went down on
};

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void DrawCanvases(Engine& engine, UiSystem& ui, glm::ivec2 screen, const PointerState& pointer);

    // Draws a 3D model preview into its element's rectangle (screen pixels, origin
    // bottom-left), in the element's turn among the canvas's drawing; unset, previews are
    // skipped.
    std::function<void(const ModelPreview&, const Rect2D&)> drawModelPreview;

    // Screen pixels, origin bottom-left.
    void BeginOverlay(glm::ivec2 screen);
    void FillRect(const Rect2D& rect, Color color);
    void DrawLabel(std::string_view text, float pixelSize, const Rect2D& rect, TextAnchor alignment,
                   Color color);
    float LabelWidth(std::string_view text, float pixelSize) const;
    // The box (pixels) a label's glyphs cover drawn in `pixelRect`; nothing without a font or
    // lettering.
    std::optional<Rect2D> LetteringBounds(const Text& text, const Rect2D& pixelRect,
                                          float pixelsPerUnit) const;

    // Draws what the frame queued (canvases and overlays go up in one buffer and draw in as
    // few calls as their textures and clips allow); the front end calls it once a frame,
    // after the last overlay.
    void FinishFrame();
    // Draw calls of the last finished frame.
    std::size_t drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 style{0.0f};  // set by Append from style_
        glm::vec2 fill{0.0f};
    };
    // How the next quads are drawn (the shader's mode, shading and fill); like uniforms, each
    // field keeps its value until set again.
    struct Style {
        float mode = 0.0f;
        float shade = 0.0f;
        float fillMethod = 0.0f;
        float fillOrigin = 0.0f;
        float fillClockwise = 0.0f;
        float fillAmount = 1.0f;
    };
    // A stretch of the frame's vertices drawn with one texture, transform and clip.
    struct Batch {
        unsigned texture = 0;
        glm::mat4 transform{1.0f};
        bool scissor = false;
        glm::ivec4 scissorBox{0};
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct CachedTexture {
        std::weak_ptr<const Sprite> sprite;
        unsigned texture = 0;
        float border = 0.0f;  // 9-slice corner size in sprite pixels; 0 draws it stretched
    };

    void DrawImage(const Image& image, const Rect2D& rect, glm::vec4 tint, SpriteAtlas& atlas);
    void DrawShapes(const ShapeGraphic& shapes, const Rect2D& rect);
    void DrawStick(const touch::VirtualJoystick& stick, const Rect2D& area, SpriteAtlas& atlas);
    void DrawText(const Text& text, const Rect2D& rect, float pixelsPerUnit, glm::vec4 tint);
    const std::vector<GlyphQuad>& LaidOut(const Text& text, const Rect2D& rect,
                                          float pixelsPerUnit);
    void DrawGlyphs(const std::vector<GlyphQuad>& quads, glm::vec4 color,
                    glm::vec2 offset = glm::vec2(0.0f));
    // The reused vertex list a draw fills before it submits (so drawing allocates nothing
    // once warmed up).
    std::vector<Vertex>& Scratch();
    void Submit(const std::vector<Vertex>& vertices);
    void Submit(std::initializer_list<Vertex> vertices);
    void Append(const Vertex* vertices, std::size_t count);
    // Uploads the queued vertices and draws their batches.
    void Flush();
    void AddQuad(std::vector<Vertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB,
                 glm::vec4 color) const;
    const CachedTexture& TextureOf(const std::shared_ptr<const Sprite>& sprite);
    void DropUnusedTextures();

    GlProgram program_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned white_ = 0;
    std::unique_ptr<FontAtlas> font_;
    std::unordered_map<const Sprite*, CachedTexture> textures_;
    // A label's glyphs as last laid out (canvas units) and what they were laid out from.
    struct CachedLabel {
        std::weak_ptr<const void> alive;  // the Text's; gone, the entry is stale
        std::string text;
        int fontSize = 0;
        float pixelsPerUnit = 0.0f;
        Rect2D rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        std::vector<GlyphQuad> quads;
    };
    std::unordered_map<const Text*, CachedLabel> labels_;
    std::vector<CanvasLayout> layouts_;  // this frame's, the room kept between frames
    std::size_t drawCalls_ = 0;
    std::size_t drawsThisFrame_ = 0;
    // This frame's queue and the state the next quads are drawn with.
    std::vector<Vertex> frame_;
    std::vector<Batch> batches_;
    std::vector<Vertex> scratch_;
    Style style_;
    unsigned texture_ = 0;
    glm::mat4 transform_{1.0f};
    bool scissor_ = false;
    glm::ivec4 scissorBox_{0};
    glm::ivec2 screen_{1};
    int framesSincePurge_ = 0;
};

}  // namespace fo::frontend
