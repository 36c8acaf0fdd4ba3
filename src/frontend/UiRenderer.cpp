/*
 * Collects canvas elements and overlay drawing as triangles in one queue and draws that queue with
 * a single shader program. The drawing methods set texture_ and style_, build vertices and submit
 * them; Append then stamps the style into the copies and extends the last batch or opens a new
 * one. Nothing reaches the GPU as a draw until Flush, which runs from FinishFrame and also just
 * before a model preview. transform_ and the scissor fields are shared state set by DrawCanvases
 * and BeginOverlay, so overlay calls belong after BeginOverlay. Sprite textures and label layouts
 * are cached by object address, with weak pointers telling a live object from a new one at a
 * reused address.
 */
#include "frontend/UiRenderer.h"
#include "frontend/GlCounters.h"

#include "frontend/GeneratedArt.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/touchinput/VirtualJoystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelPreview.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ShapeGraphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstddef>

namespace fo::frontend {
namespace {

// The attribute locations must match the pointers set in the constructor. Style and fill are
// passed flat because the vertices of one submit carry equal values and the mode numbers must not
// be interpolated.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aStyle;  // mode, shade, fill method, fill origin
layout(location = 4) in vec2 aFill;   // clockwise, amount
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vStyle;
flat out vec2 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vStyle = aStyle;
    vFill = aFill;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// Each vertex carries its quad's style (UiRenderer::Style), so that quads of one texture
// draw together. Mode 0: a sprite, uv being the fraction of the image rect (0,0
// bottom-left), with the image's fill; 1: font glyphs, coverage in the red channel.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vStyle;
flat in vec2 vFill;
uniform sampler2D uTexture;
out vec4 outColor;
int uMode;
int uFillMethod;   // 0 none, 1 horizontal, 2 vertical, 3 radial
int uFillOrigin;   // 0 left, 1 right, 2 bottom, 3 top
int uFillClockwise;
float uFillAmount;
float uShade;  // top-lit gradient strength on pictures
bool Filled(vec2 uv) {
    if (uFillMethod == 0 || uFillAmount >= 1.0) return true;
    if (uFillAmount <= 0.0) return false;
    if (uFillMethod == 1) return uFillOrigin == 1 ? uv.x >= 1.0 - uFillAmount : uv.x < uFillAmount;
    if (uFillMethod == 2) return uFillOrigin == 3 ? uv.y >= 1.0 - uFillAmount : uv.y < uFillAmount;
    vec2 d = uv - vec2(0.5);
    float start = uFillOrigin == 2 ? -1.5707963 : uFillOrigin == 0 ? 3.1415926
                : uFillOrigin == 3 ? 1.5707963 : 0.0;
    float angle = atan(d.y, d.x) - start;
    if (uFillClockwise == 1) angle = -angle;
    angle = mod(angle, 6.2831853);
    return angle / 6.2831853 < uFillAmount;
}
void main() {
    uMode = int(vStyle.x + 0.5);
    uShade = vStyle.y;
    uFillMethod = int(vStyle.z + 0.5);
    uFillOrigin = int(vStyle.w + 0.5);
    uFillClockwise = int(vFill.x + 0.5);
    uFillAmount = vFill.y;
    if (uMode == 1) {
        outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
        return;
    }
    if (!Filled(vUv)) discard;
    outColor = vColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    outColor.rgb *= uShade * (vUv.y - 0.5) + 1.0;
}
)";

glm::vec4 ToVec(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The look of a control's own graphic: faded when the player cannot use it, darker while
// held, a little brighter under the pointer.
glm::vec4 ControlTint(const GameObject& object, const PointerState& pointer) {
    // Looks on the object itself, not on its parent, so a plain picture inside a button keeps its
    // colour; LabelTint does look one level up.
    const Selectable* control = object.GetComponent<Selectable>();
    if (!control) {
        return glm::vec4(1.0f);
    }
    // The order of the tests is the priority: an unusable control looks faded even while it is
    // held or hovered, and a held one looks pressed although the pointer is also over it.
    if (!control->IsInteractable()) {
        return {0.62f, 0.62f, 0.62f, 0.6f};
    }
    if (pointer.pressed == &object) {
        return {0.7f, 0.7f, 0.7f, 1.0f};
    }
    if (pointer.hovered == &object) {
        return {1.08f, 1.08f, 1.08f, 1.0f};
    }
    return glm::vec4(1.0f);
}

// Rounded panels and buttons keep their corners at any size, as sliced sprites do: a picture
// whose edge midpoints are solid and whose corner is clear is cut at its corner radius.
float SliceBorder(const Sprite& sprite) {
    const int w = sprite.width();
    const int h = sprite.height();
    // Alpha under 128 counts as clear. If an edge midpoint is clear or the corner is solid, the
    // result 0 makes DrawImage stretch the picture whole.
    if (sprite.PixelAt(0, h / 2).a < 128 || sprite.PixelAt(w / 2, 0).a < 128 ||
        sprite.PixelAt(0, 0).a >= 128) {
        return 0.0f;
    }
    int x = 0;
    // Walks along row 0 to the first solid pixel. With pixels 0 to 7 clear and pixel 8 solid, x
    // stops at 8 and the border is 9, so the whole curve lies inside the corner piece. One corner
    // is measured and the result serves all four.
    while (x < w / 2 && sprite.PixelAt(x, 0).a < 128) {
        ++x;
    }
    return static_cast<float>(x + 1);
}

// A button's label fades with the button when the player cannot use it.
glm::vec4 LabelTint(const GameObject& object) {
    const GameObject* owner = object.parent();
    const Selectable* control = object.GetComponent<Selectable>();
    // A label usually sits on a child of its button, so the parent is asked when the object has no
    // control of its own; ancestors further up are not.
    if (!control && owner) {
        control = owner->GetComponent<Selectable>();
    }
    return control && !control->IsInteractable() ? glm::vec4(1, 1, 1, 0.5f) : glm::vec4(1.0f);
}

}  // namespace

// Needs a current OpenGL context, as the vertex array, buffer and textures are created here.
UiRenderer::UiRenderer() : program_(kVertex, kFragment, "ui") {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    ++GlFrameCounters().bufferBinds;
    glBindVertexArray(vao_);
    ++GlFrameCounters().bufferBinds;
    // Must be bound before the attribute pointers are set: each glVertexAttribPointer records the
    // buffer bound at that moment, and the vertex array keeps it for Flush.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, style)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, fill)));
    ++GlFrameCounters().bufferBinds;
    glBindVertexArray(0);
    // One white texel lets plain colours go through the sprite path: sampling it gives 1 in each
    // channel, so the vertex colour comes out unchanged and no second program is needed.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    ++GlFrameCounters().textureBinds;
    glBindTexture(GL_TEXTURE_2D, white_);
    ++GlFrameCounters().textureUploads;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // May be null, so the text methods test font_ before they use it.
    font_ = FontAtlas::Load();
}

// The cached textures are owned here, whether or not their sprites still live, and deleting them
// needs the OpenGL context to be current.
UiRenderer::~UiRenderer() {
    for (auto& [sprite, cached] : textures_) {
        glDeleteTextures(1, &cached.texture);
    }
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Walks the canvases in layout order and queues their elements; that order is the painting order,
// since Flush draws without a depth test.
void UiRenderer::DrawCanvases(Engine& engine, UiSystem& ui, glm::ivec2 screen,
                              const PointerState& pointer) {
    if (!program_.valid()) {
        return;
    }
    screen_ = screen;
    const glm::mat4 pixels = glm::ortho(0.0f, float(screen.x), 0.0f, float(screen.y));
    ui.LayoutInto(layouts_);
    for (const CanvasLayout& layout : layouts_) {
        const bool world = layout.canvas->EffectiveMode() == RenderMode::WorldSpace;
        float pixelsPerUnit = layout.scaleFactor;
        if (world) {
            Camera* camera = layout.canvas->EventCamera();
            // A world canvas is seen through its own event camera or else the main one; with
            // neither there is no projection, and the canvas is skipped.
            if (!camera) {
                camera = Camera::Main(engine);
            }
            if (!camera) {
                continue;
            }
            // The height is held to at least 1 so that a window of zero height does not divide by
            // zero.
            const float aspect = float(screen.x) / float(std::max(screen.y, 1));
            transform_ = camera->ProjectionMatrix(aspect) * camera->ViewMatrix() *
                         layout.canvas->transform().LocalToWorld();
            pixelsPerUnit = 2.0f;  // glyphs baked finer than their world size needs
        } else {
            // Screen canvases are laid out in canvas units. At a scale factor of 2, a point at 100
            // units lands on pixel 200.
            transform_ = glm::scale(pixels, glm::vec3(layout.scaleFactor, layout.scaleFactor, 1));
        }
        for (const UiElement& element : layout.elements) {
            const GameObject& object = *element.object;
            if (!world) {
                const Rect2D clip = element.clip.Intersect(layout.screenRect);
                if (clip.size.x <= 0 || clip.size.y <= 0) {
                    continue;
                }
                // Rounded outwards so that partly covered pixels are kept. A clip from 10.3 to
                // 20.2 units at scale 1.5 spans 15.45 to 30.3 pixels and becomes 15 to 31, a box
                // 16 wide.
                const glm::vec2 lo = glm::floor(clip.min * layout.scaleFactor);
                const glm::vec2 hi = glm::ceil(clip.max() * layout.scaleFactor);
                scissor_ = true;
                scissorBox_ = {int(lo.x), int(lo.y), int(hi.x - lo.x), int(hi.y - lo.y)};
            }
            const glm::vec4 tint = ControlTint(object, pointer);
            // A joystick takes the place of everything else on its object: the graphics and
            // preview below are not reached for it.
            if (const auto* stick = object.GetComponent<touch::VirtualJoystick>()) {
                DrawStick(*stick, element.rect, ui.atlas());
                continue;
            }
            // Several graphics on one object are painted in component order, later ones on top.
            // Images take the control's tint and texts the label's, while shapes keep their own
            // colour.
            for (const auto& component : object.components()) {
                auto* graphic = dynamic_cast<const Graphic*>(component.get());
                if (!graphic || !graphic->IsActiveAndEnabled()) {
                    continue;
                }
                if (auto* image = dynamic_cast<const Image*>(graphic)) {
                    DrawImage(*image, element.rect, tint, ui.atlas());
                } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
                    DrawText(*text, element.rect, pixelsPerUnit, LabelTint(object));
                } else if (auto* shapes = dynamic_cast<const ShapeGraphic*>(graphic)) {
                    DrawShapes(*shapes, element.rect);
                }
            }
            const auto* preview = object.GetComponent<ModelPreview>();
            if (!world && preview && preview->IsActiveAndEnabled() && drawModelPreview) {
                const Rect2D area{element.rect.min * layout.scaleFactor,
                                  element.rect.size * layout.scaleFactor};
                // What lies under the preview is drawn first; the preview draws with its own
                // program and state inside the element's clip, and the next flush sets ours.
                Flush();
                // scissorBox_ is already this element's, because previews are drawn on screen
                // canvases alone and the box was set above for those.
                glEnable(GL_SCISSOR_TEST);
                glScissor(scissorBox_.x, scissorBox_.y, scissorBox_.z, scissorBox_.w);
                drawModelPreview(*preview, area);
                // Flush assumes the scissor test is off when it starts and tracks changes from
                // there, so it has to be switched off again here.
                glDisable(GL_SCISSOR_TEST);
            }
        }
        // World canvases do not set a box, so without this reset the next one would be cut by the
        // last element of this canvas.
        scissor_ = false;
    }
    ++GlFrameCounters().bufferBinds;
    glBindVertexArray(0);
    // The purge runs on the 301st completed call since the last one, which spares most frames the
    // walk over both caches.
    if (++framesSincePurge_ > 300) {
        DropUnusedTextures();
    }
}

void UiRenderer::DrawImage(const Image& image, const Rect2D& rect, glm::vec4 tint,
                           SpriteAtlas& atlas) {
    const glm::vec4 color = ToVec(image.color) * tint;
    if (color.a <= 0.0f || rect.size.x <= 0 || rect.size.y <= 0) {
        return;
    }
    // Comes before image.sprite() is read, so that a picture provided here can be picked up in the
    // same frame.
    ProvideGeneratedArt(atlas, image.spriteName());
    const SpritePtr sprite = image.sprite();
    const CachedTexture* cached = sprite ? &TextureOf(sprite) : nullptr;
    // An image without a sprite becomes a plain rectangle of its colour.
    texture_ = cached ? cached->texture : white_;
    style_.mode = 0.0f;
    // The shader scales colour by shade * (v - 0.5) + 1, so 0.14 gives 0.93 at the bottom edge and
    // 1.07 at the top.
    style_.shade = 0.14f;
    const bool filled = image.type == ImageType::Filled;
    // Filled images are not sliced: the shader's fill test reads uv as the fraction of the whole
    // rect, and the nine pieces stretch uv unevenly.
    if (!filled && cached && cached->border > 0.0f) {
        // Corner size in canvas units, never more than half the rect.
        const float edge = std::min({cached->border, rect.size.x * 0.5f, rect.size.y * 0.5f});
        // Taken from the full border even when edge was reduced. A 12 pixel border on a 48 pixel
        // sprite is 0.25 in uv; in a rect 16 units high edge drops to 8, and the whole corner is
        // drawn smaller instead of being cut off.
        const glm::vec2 uvEdge(cached->border / sprite->width(), cached->border / sprite->height());
        const float xs[4] = {rect.min.x, rect.min.x + edge, rect.max().x - edge, rect.max().x};
        const float ys[4] = {rect.min.y, rect.min.y + edge, rect.max().y - edge, rect.max().y};
        const float us[4] = {0.0f, uvEdge.x, 1.0f - uvEdge.x, 1.0f};
        const float vs[4] = {0.0f, uvEdge.y, 1.0f - uvEdge.y, 1.0f};
        style_.fillMethod = 0.0f;
        std::vector<Vertex>& vertices = Scratch();
        // Nine quads between the four cut lines on each axis: corners keep their size, edge pieces
        // stretch one way and the middle both ways.
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                AddQuad(vertices, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                        {us[i + 1], vs[j + 1]}, color);
            }
        }
        Submit(vertices);
        return;
    }
    // The shader keeps 0 for no fill, so the enum is moved up by one. The origin is passed as it
    // is, so its numbering must agree with the shader's.
    style_.fillMethod = filled ? static_cast<float>(image.fillMethod) + 1.0f : 0.0f;
    style_.fillOrigin = static_cast<float>(image.fillOrigin);
    style_.fillClockwise = image.fillClockwise ? 1.0f : 0.0f;
    // For a horizontal fill from origin 0, an amount of 0.25 keeps uv.x below 0.25, which is the
    // left 50 units of an image 200 wide.
    style_.fillAmount = image.fillAmount();
    const glm::vec2 a = rect.min;
    const glm::vec2 b = rect.max();
    Submit({{a, {0, 0}, color},
            {{b.x, a.y}, {1, 0}, color},
            {b, {1, 1}, color},
            {a, {0, 0}, color},
            {b, {1, 1}, color},
            {{a.x, b.y}, {0, 1}, color}});
}

void UiRenderer::DrawShapes(const ShapeGraphic& shapes, const Rect2D& rect) {
    const std::vector<ShapeVertex>& triangles = shapes.triangles();
    if (triangles.empty() || shapes.color.a <= 0.0f) {
        return;
    }
    texture_ = white_;
    style_.mode = 0.0f;
    // The vertices below all have uv (0, 0), so a shade other than 0 would darken the whole shape
    // evenly instead of giving a gradient.
    style_.shade = 0.0f;
    style_.fillMethod = 0.0f;
    const glm::vec4 tint = ToVec(shapes.color);
    std::vector<Vertex>& vertices = Scratch();
    vertices.reserve(triangles.size());
    for (const ShapeVertex& v : triangles) {
        // Positions are fractions of the rect: (0.5, 1) in a rect at (10, 20) sized 100 by 40
        // lands on (60, 60). The list must hold whole triples, because batches join end to end and
        // a stray vertex would shift the triangles after it.
        vertices.push_back({rect.min + v.at * rect.size, {0, 0}, ToVec(v.color) * tint});
    }
    Submit(vertices);
}

void UiRenderer::DrawStick(const touch::VirtualJoystick& stick, const Rect2D& area,
                           SpriteAtlas& atlas) {
    // The stick's area is wherever a thumb may land; what shows is a round base in it and a
    // knob that follows the thumb, as on a phone.
    ProvideGeneratedArt(atlas, "Circle");
    const SpritePtr circle = atlas.Find("Circle");
    if (!circle) {
        return;
    }
    texture_ = TextureOf(circle).texture;
    style_.mode = 0.0f;
    style_.shade = 0.0f;
    style_.fillMethod = 0.0f;
    // In an area of 300 by 200 the base is 124 wide with its centre at (150, 78), and the knob is
    // 52.08 wide.
    const float base = std::min(area.size.x, area.size.y) * 0.62f;
    const glm::vec2 centre =
        area.min + glm::vec2(area.size.x * 0.5f, base * 0.5f + area.size.y * 0.08f);
    const float knob = base * 0.42f;
    // The travel is half the difference of the two diameters, so at (1, 0) the knob moves 35.96
    // and its rim just meets the rim of the base. The clamp works on each axis separately.
    const glm::vec2 at = centre + glm::clamp(stick.value(), -1.0f, 1.0f) * (base - knob) * 0.5f;
    std::vector<Vertex>& vertices = Scratch();
    // Painted from the bottom up in one submit: dark base, a faint lighter disc inside it, then
    // the knob.
    AddQuad(vertices, centre - base * 0.5f, centre + base * 0.5f, {0, 0}, {1, 1},
            {0.08f, 0.1f, 0.12f, 0.4f});
    AddQuad(vertices, centre - base * 0.44f, centre + base * 0.44f, {0, 0}, {1, 1},
            {1.0f, 1.0f, 1.0f, 0.12f});
    AddQuad(vertices, at - knob * 0.5f, at + knob * 0.5f, {0, 0}, {1, 1},
            {0.92f, 0.94f, 0.96f, 0.8f});
    Submit(vertices);
}

void UiRenderer::DrawText(const Text& text, const Rect2D& rect, float pixelsPerUnit,
                          glm::vec4 tint) {
    const glm::vec4 color = ToVec(text.color) * tint;
    // The font test has to come before LaidOut, which uses font_ without checking it.
    if (!font_ || text.text().empty() || color.a <= 0.0f) {
        return;
    }
    const std::vector<GlyphQuad>& quads = LaidOut(text, rect, pixelsPerUnit);
    // Light lettering casts a soft dark shadow, so it reads over a bright sky or a pale wall.
    if (0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b > 0.6f) {
        // Divided by the scale so the shadow stays 1.5 pixels to the right and down: at 2 pixels
        // per unit that is 0.75 units.
        const glm::vec2 drop = glm::vec2(1.5f, -1.5f) / pixelsPerUnit;
        // Goes in before the letters so that they cover it, and its alpha follows the text's so
        // both fade together.
        DrawGlyphs(quads, {0.0f, 0.0f, 0.0f, color.a * 0.55f}, drop);
    }
    DrawGlyphs(quads, color);
}

// A label's glyphs stay as they were laid out until its text, size, box or alignment change:
// most labels of a screen read the same frame after frame.
const std::vector<GlyphQuad>& UiRenderer::LaidOut(const Text& text, const Rect2D& rect,
                                                  float pixelsPerUnit) {
    // A label seen for the first time gets an empty entry here; its weak pointer counts as
    // expired, so the test below falls through to a layout.
    CachedLabel& cached = labels_[&text];
    // The liveness test comes first because another Text may now sit at the address of a deleted
    // one. Colour is not compared, since it is applied when drawing; a label that moves is laid
    // out again because its rect differs.
    if (!cached.alive.expired() && cached.text == text.text() && cached.fontSize == text.fontSize &&
        cached.pixelsPerUnit == pixelsPerUnit && cached.rect.min == rect.min &&
        cached.rect.size == rect.size && cached.alignment == text.alignment) {
        return cached.quads;
    }
    cached.alive = text.aliveToken();
    cached.text = text.text();
    cached.fontSize = text.fontSize;
    cached.pixelsPerUnit = pixelsPerUnit;
    cached.rect = rect;
    cached.alignment = text.alignment;
    // Laid out in pixels so glyphs land on whole pixels' worth of detail, then scaled back.
    const Rect2D pixelRect{rect.min * pixelsPerUnit, rect.size * pixelsPerUnit};
    cached.quads = font_->LayoutLabel(text, pixelRect, pixelsPerUnit);
    // At scale 2 a rect starting at 10 units is laid out from pixel 20, and a glyph edge at pixel
    // 24 returns to 12 units.
    for (GlyphQuad& q : cached.quads) {
        q.min /= pixelsPerUnit;
        q.max /= pixelsPerUnit;
    }
    return cached.quads;
}

// Lays the label out afresh, without reading or filling the label cache, and leaves the result in
// the pixels of pixelRect.
std::optional<Rect2D> UiRenderer::LetteringBounds(const Text& text, const Rect2D& pixelRect,
                                                  float pixelsPerUnit) const {
    if (!font_) {
        return std::nullopt;
    }
    const std::vector<GlyphQuad> quads = font_->LayoutLabel(text, pixelRect, pixelsPerUnit);
    if (quads.empty()) {
        return std::nullopt;
    }
    // Starts from a real glyph, not from zero, which would pull the box towards the origin.
    glm::vec2 low = quads.front().min;
    glm::vec2 high = quads.front().max;
    for (const GlyphQuad& q : quads) {
        // Both corners go into both sides, so the box holds even for a quad whose min is not its
        // lower corner.
        low = glm::min(low, glm::min(q.min, q.max));
        high = glm::max(high, glm::max(q.min, q.max));
    }
    return Rect2D{low, high - low};
}

void UiRenderer::DrawGlyphs(const std::vector<GlyphQuad>& quads, glm::vec4 color,
                            glm::vec2 offset) {
    if (quads.empty()) {
        return;
    }
    texture_ = font_->texture();
    // The fill fields may keep old values here: in mode 1 the shader returns before it looks at
    // them.
    style_.mode = 1.0f;
    std::vector<Vertex>& vertices = Scratch();
    for (const GlyphQuad& q : quads) {
        const glm::vec2 lo = q.min + offset;
        const glm::vec2 hi = q.max + offset;
        const Vertex v00{lo, q.uvMin, color};
        const Vertex v10{{hi.x, lo.y}, {q.uvMax.x, q.uvMin.y}, color};
        const Vertex v11{hi, q.uvMax, color};
        const Vertex v01{{lo.x, hi.y}, {q.uvMin.x, q.uvMax.y}, color};
        vertices.insert(vertices.end(), {v00, v10, v11, v00, v11, v01});
    }
    Submit(vertices);
}

// Clearing keeps the capacity. There is one shared list, so a draw must submit what it filled
// before anything else calls this.
std::vector<UiRenderer::Vertex>& UiRenderer::Scratch() {
    scratch_.clear();
    return scratch_;
}

void UiRenderer::Submit(std::initializer_list<Vertex> vertices) {
    Append(vertices.begin(), vertices.size());
}

void UiRenderer::Submit(const std::vector<Vertex>& vertices) {
    Append(vertices.data(), vertices.size());
}

// Queued for the frame's one upload; joins the last batch when nothing it is drawn with
// differs, so a screen's quads of one texture are one draw.
void UiRenderer::Append(const Vertex* vertices, std::size_t count) {
    if (count == 0) {
        return;
    }
    // Taken before the vertices are added: it is the index in frame_ where this submit begins.
    const std::size_t first = frame_.size();
    // The packing order must match how the fragment shader unpacks vStyle and vFill. Because style
    // travels in the vertices, a change of style alone does not break a batch.
    const glm::vec4 style(style_.mode, style_.shade, style_.fillMethod, style_.fillOrigin);
    const glm::vec2 fill(style_.fillClockwise, style_.fillAmount);
    for (std::size_t i = 0; i < count; ++i) {
        Vertex v = vertices[i];
        v.style = style;
        v.fill = fill;
        frame_.push_back(v);
    }
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        // Just the newest batch is tried, which keeps the painting order: textures A, B, A give
        // three batches, since merging the two A's would move one past B. The box is ignored while
        // clipping is off, when it may hold an old value.
        if (last.texture == texture_ && last.scissor == scissor_ &&
            (!scissor_ || last.scissorBox == scissorBox_) && last.transform == transform_ &&
            last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    batches_.push_back({texture_, transform_, scissor_, scissorBox_, first, count});
}

void UiRenderer::FinishFrame() {
    Flush();
    // A frame can flush several times, once per preview and once here, so the count is gathered
    // across them before it is published.
    drawCalls_ = drawsThisFrame_;
    drawsThisFrame_ = 0;
}

void UiRenderer::Flush() {
    // Without a valid program the queue is still emptied, as overlays go on adding to it and it
    // would otherwise grow from frame to frame.
    if (batches_.empty() || !program_.valid()) {
        frame_.clear();
        batches_.clear();
        return;
    }
    glViewport(0, 0, screen_.x, screen_.y);
    // Other drawing shares the context, so the needed state is set anew on each flush. With depth
    // testing off, later quads simply cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    ++GlFrameCounters().bufferBinds;
    glBindVertexArray(vao_);
    ++GlFrameCounters().bufferBinds;
    // The array buffer binding is not part of the vertex array's state, so glBufferData needs it
    // bound explicitly.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    ++GlFrameCounters().bufferUploads;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame_.size() * sizeof(Vertex)),
                 frame_.data(), GL_STREAM_DRAW);
    // Generated texture names are not 0, so the first batch binds its texture whatever was bound
    // before.
    unsigned bound = 0;
    // Mirrors the scissor switch, taken as off at the start, so that it is toggled just where
    // batches differ.
    bool scissor = false;
    for (const Batch& batch : batches_) {
        program_.Set("uTransform", batch.transform);
        if (batch.texture != bound) {
            ++GlFrameCounters().textureBinds;
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            bound = batch.texture;
        }
        if (batch.scissor != scissor) {
            if (batch.scissor) {
                glEnable(GL_SCISSOR_TEST);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            scissor = batch.scissor;
        }
        if (batch.scissor) {
            glScissor(batch.scissorBox.x, batch.scissorBox.y, batch.scissorBox.z,
                      batch.scissorBox.w);
        }
        ++GlFrameCounters().drawCalls;
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(batch.count));
        ++drawsThisFrame_;
    }
    glDisable(GL_SCISSOR_TEST);
    ++GlFrameCounters().bufferBinds;
    glBindVertexArray(0);
    // Both lists are emptied together because batches index into frame_; their capacity stays for
    // the next frame.
    frame_.clear();
    batches_.clear();
}

// Corner a goes with uvA and b with uvB; the other two corners mix them. The two triangles share
// the diagonal from a to b.
void UiRenderer::AddQuad(std::vector<Vertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 uvA,
                         glm::vec2 uvB, glm::vec4 color) const {
    out.insert(out.end(), {{a, uvA, color},
                           {{b.x, a.y}, {uvB.x, uvA.y}, color},
                           {b, uvB, color},
                           {a, uvA, color},
                           {b, uvB, color},
                           {{a.x, b.y}, {uvA.x, uvB.y}, color}});
}

const UiRenderer::CachedTexture& UiRenderer::TextureOf(
    const std::shared_ptr<const Sprite>& sprite) {
    auto it = textures_.find(sprite.get());
    // A hit does not compare pixels, so changing the pixels of a living sprite does not refresh
    // its texture.
    if (it != textures_.end() && !it->second.sprite.expired()) {
        return it->second;
    }
    if (it != textures_.end()) {  // a new sprite at the address of one that went away
        glDeleteTextures(1, &it->second.texture);
        textures_.erase(it);
    }
    unsigned texture = 0;
    glGenTextures(1, &texture);
    ++GlFrameCounters().textureBinds;
    glBindTexture(GL_TEXTURE_2D, texture);
    ++GlFrameCounters().textureUploads;
    // The first pixel row lands at v = 0; the fragment shader flips v for sprites, so that row is
    // drawn at the top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width(), sprite->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sprite->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from blending in pixels of the opposite edge along the
    // border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    CachedTexture& cached = textures_[sprite.get()];
    // The weak pointer does not keep the sprite alive; it lets later calls see that it is gone.
    cached = {sprite, texture, SliceBorder(*sprite)};
    return cached;
}

// Unused means that the Text or Sprite no longer exists; entries that merely were not drawn lately
// are kept.
void UiRenderer::DropUnusedTextures() {
    framesSincePurge_ = 0;
    std::erase_if(labels_, [](const auto& entry) { return entry.second.alive.expired(); });
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.sprite.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Replaces the transform left by the last canvas and turns clipping off, so the overlay calls that
// follow work in plain screen pixels.
void UiRenderer::BeginOverlay(glm::ivec2 screen) {
    screen_ = screen;
    scissor_ = false;
    transform_ = glm::ortho(0.0f, float(screen.x), 0.0f, float(screen.y));
}

void UiRenderer::FillRect(const Rect2D& rect, Color color) {
    texture_ = white_;
    style_.mode = 0.0f;
    style_.shade = 0.0f;
    style_.fillMethod = 0.0f;
    const glm::vec4 c = ToVec(color);
    const glm::vec2 a = rect.min;
    const glm::vec2 b = rect.max();
    Submit({{a, {0, 0}, c},
            {{b.x, a.y}, {1, 0}, c},
            {b, {1, 1}, c},
            {a, {0, 0}, c},
            {b, {1, 1}, c},
            {{a.x, b.y}, {0, 1}, c}});
}

// Laid out on each call without the label cache, and without the shadow that DrawText adds;
// nothing is queued when there is no font.
void UiRenderer::DrawLabel(std::string_view text, float pixelSize, const Rect2D& rect,
                           TextAnchor alignment, Color color) {
    if (font_) {
        DrawGlyphs(font_->Layout(text, pixelSize, rect, alignment), ToVec(color));
    }
}

float UiRenderer::LabelWidth(std::string_view text, float pixelSize) const {
    return font_ ? font_->LineWidth(text, pixelSize) : 0.0f;
}

}  // namespace fo::frontend
