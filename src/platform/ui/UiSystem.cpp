/*
 * Keeps the screen size and converts between screen pixels, canvas units and object rects. The
 * canvas scale comes first: it depends on the screen or on the safe area left by reservations, and
 * the root rects and point conversions build on it. World canvases take another path, through
 * their camera and transform. CanvasesInto sorts the shown root canvases by drawing order in a
 * scratch member, so even const methods change shared state.
 */
#include "platform/ui/UiSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace fo {
namespace {

// Compared field by field as a tuple, so a later field matters only when the earlier ones tie. The
// creation number differs for each canvas, so no two keys are equal and std::sort, which is not
// stable, still gives one fixed order.
struct OrderKey {
    int tier = 0;  // overlays above camera and world canvases
    float cameraDepth = 0.0f;
    int sortingOrder = 0;
    std::size_t creation = 0;

    auto Tuple() const { return std::tuple(tier, cameraDepth, sortingOrder, creation); }
};

OrderKey KeyOf(const Canvas& canvas, std::size_t creation) {
    OrderKey key;
    key.creation = creation;
    key.sortingOrder = canvas.sortingOrder;
    // An overlay leaves cameraDepth at 0, so among overlays sortingOrder decides next. A canvas
    // with no event camera also sorts as depth 0.
    if (canvas.EffectiveMode() == RenderMode::ScreenSpaceOverlay) {
        key.tier = 1;
    } else if (Camera* camera = canvas.EventCamera()) {
        key.cameraDepth = camera->depth;
    }
    return key;
}

}  // namespace

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            // No early exit: a nested canvas is overwritten by one further up.
            root = c;
        }
    }
    return root;
}

UiSystem::UiSystem(Engine& engine, glm::vec2 screenSize) : engine_(engine), screen_(screenSize) {
    // Written as a negation so that NaN, which fails these comparisons, is rejected as well.
    if (!(screen_.x > 0 && screen_.y > 0)) {
        Log::Errorf("UI screen size {}x{} is not positive; using 1920x1080", screen_.x, screen_.y);
        screen_ = {1920.0f, 1080.0f};
    }
}

std::unique_ptr<UiSystem> UiSystem::Install(Engine& engine, glm::vec2 screenSize) {
    auto ui = std::make_unique<UiSystem>(engine, screenSize);
    engine.services().Provide<UiSystem>(ui.get());
    return ui;
}

void UiSystem::SetScreenSize(glm::vec2 size) {
    if (!(size.x > 0 && size.y > 0)) {
        Log::Errorf("UI screen size {}x{} is not positive; kept {}x{}", size.x, size.y, screen_.x,
                    screen_.y);
        return;
    }
    screen_ = size;
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    CanvasesInto(out);
    return out;
}

void UiSystem::CanvasesInto(std::vector<Canvas*>& out) const {
    order_.clear();
    std::size_t creation = 0;
    for (Canvas* canvas : engine_.EnabledOfType<Canvas>()) {
        if (canvas->IsRootCanvas() && canvas->IsShown()) {
            order_.emplace_back(KeyOf(*canvas, creation).Tuple(), canvas);
        }
        ++creation;
    }
    std::sort(order_.begin(), order_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (const auto& [key, canvas] : order_) {
        out.push_back(canvas);
    }
}

std::vector<ReservedArea> UiSystem::ReservedAreas() const {
    const ScreenReservations* reservations = engine_.services().Get<ScreenReservations>();
    return reservations ? reservations->Reserved(screen_) : std::vector<ReservedArea>{};
}

Rect2D UiSystem::SafeArea() const {
    return SafeAreaOf(screen_, ReservedAreas());
}

namespace {

bool FitsSafeArea(const Canvas& canvas) {
    return canvas.fitSafeArea && canvas.renderMode != RenderMode::WorldSpace;
}

// The reference resolution fitted inside the safe area, so every control of a layout made
// for it lands there whatever the aspect.
float FittedScale(const Canvas& canvas, glm::vec2 safe) {
    // Falls back to the canvas's own rule in other scale modes or when a size is not positive.
    // Example: a 1920x1080 reference in a 2400x1080 safe area gives min(1.25, 1) = 1, leaving
    // spare width rather than cutting off height.
    const glm::vec2 ref = canvas.referenceResolution;
    if (canvas.scaleMode != ScaleMode::ScaleWithScreenSize || !(ref.x > 0 && ref.y > 0) ||
        !(safe.x > 0 && safe.y > 0)) {
        return canvas.ScaleFactor(safe);
    }
    return std::min(safe.x / ref.x, safe.y / ref.y);
}

}  // namespace

float UiSystem::ScaleFactor(const Canvas& canvas) const {
    if (FitsSafeArea(canvas)) {
        return FittedScale(canvas, SafeArea().size);
    }
    return canvas.ScaleFactor(screen_);
}

Rect2D UiSystem::RootRect(const Canvas& canvas) const {
    if (canvas.renderMode == RenderMode::WorldSpace) {
        const UiRect* own = canvas.GetComponent<UiRect>();
        const glm::vec2 size = own ? own->sizeDelta : glm::vec2(100.0f);
        const glm::vec2 pivot = own ? own->pivot : glm::vec2(0.5f);
        // The canvas's local origin is its pivot: the default 100x100 with pivot 0.5 runs from -50
        // to 50.
        return {-pivot * size, size};
    }
    if (FitsSafeArea(canvas)) {
        const Rect2D safe = SafeArea();
        const float s = FittedScale(canvas, safe.size);
        // Keeps the safe area's offset, so canvas (0, 0) stays at the screen's corner and point
        // conversion needs only the scale. With s = 0.5, a safe area starting at y 90 starts at
        // 180 canvas units.
        return {safe.min / s, safe.size / s};
    }
    return {glm::vec2(0.0f), screen_ / ScaleFactor(canvas)};
}

Rect2D UiSystem::ScreenRect(const Canvas& canvas) const {
    if (canvas.renderMode == RenderMode::WorldSpace) {
        return RootRect(canvas);
    }
    return {glm::vec2(0.0f), screen_ / ScaleFactor(canvas)};
}

std::optional<Rect2D> UiSystem::CanvasRectOf(const GameObject& object) const {
    Canvas* canvas = RootCanvasOf(object);
    if (!canvas) {
        return std::nullopt;
    }
    std::vector<const GameObject*> chain;
    // The canvas object is left out: its rect is the root rect. The chain is gathered leaf first
    // and then walked in reverse, because each step needs its parent's placement.
    for (const GameObject* o = &object; o != &canvas->gameObject(); o = o->parent()) {
        chain.push_back(o);
    }
    UiPlacement p = UiPlacement::Root(RootRect(*canvas), ScreenRect(*canvas));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        p = p.Child(**it);
    }
    return p.rect;
}

std::optional<Rect2D> UiSystem::ScreenRectOf(const GameObject& object) const {
    const auto rect = CanvasRectOf(object);
    if (!rect) {
        return std::nullopt;
    }
    const Canvas& canvas = *RootCanvasOf(object);
    if (canvas.renderMode != RenderMode::WorldSpace) {
        const float s = ScaleFactor(canvas);
        return Rect2D{rect->min * s, rect->size * s};
    }
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    // Bit 0 of corner picks the x side and bit 1 the y side. All four are needed, since a turned
    // canvas can project any of them to an extreme.
    for (int corner = 0; corner < 4; ++corner) {
        const glm::vec2 p{(corner & 1) ? rect->max().x : rect->min.x,
                          (corner & 2) ? rect->max().y : rect->min.y};
        const glm::vec2 s = CanvasToScreenPoint(canvas, p);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect2D{lo, hi - lo};
}

std::optional<glm::vec2> UiSystem::ScreenToCanvasPoint(const Canvas& canvas,
                                                       glm::vec2 screen) const {
    if (canvas.renderMode != RenderMode::WorldSpace) {
        return screen / ScaleFactor(canvas);
    }
    Camera* camera = canvas.EventCamera();
    if (!camera) {
        return std::nullopt;
    }
    const CameraRay ray = camera->ScreenPointToRay(screen.x, screen.y, screen_);
    const Transform& t = canvas.transform();
    const glm::vec3 origin = t.InverseTransformPoint(ray.origin);
    // Transforming two points and subtracting cancels the canvas's translation; the canvas itself
    // is the local plane z = 0.
    const glm::vec3 dir = t.InverseTransformPoint(ray.origin + ray.direction) - origin;
    // Nearly parallel to the plane: the division below would blow up.
    if (std::abs(dir.z) < 1e-7f) {
        return std::nullopt;
    }
    const float along = -origin.z / dir.z;
    if (along < 0) {
        return std::nullopt;
    }
    const glm::vec3 onPlane = origin + dir * along;
    return glm::vec2(onPlane);
}

glm::vec2 UiSystem::CanvasToScreenPoint(const Canvas& canvas, glm::vec2 point) const {
    if (canvas.renderMode != RenderMode::WorldSpace) {
        return point * ScaleFactor(canvas);
    }
    Camera* camera = canvas.EventCamera();
    if (!camera) {
        // With no camera, the result is a point just outside the lower-left corner.
        return glm::vec2(-1.0f);
    }
    const glm::vec3 world = canvas.transform().TransformPoint(glm::vec3(point, 0.0f));
    return glm::vec2(camera->WorldToScreenPoint(world, screen_));
}

}  // namespace fo
