#pragma once
// The UI service: the screen size, the sprite atlas, and layout and hit testing over every
// shown root canvas. Installed once per engine (Install provides it to engine.services());
// components reach it through engine().services().Get<UiSystem>(). The owner keeps it
// alive for the engine's whole life.
//
// Drawing order, back to front (hit testing runs it front to back): camera and world
// canvases by their camera's depth, then sortingOrder, then creation order; overlay
// canvases above all of those, by sortingOrder, then creation order. Inside a canvas,
// parents draw before their children and earlier siblings before later ones.
//
// Screen points are pixels from the bottom-left corner, y up. Main thread only, like the
// scene objects it reads.

#include "platform/engine/Ref.h"
#include "platform/ui/ScreenReservations.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiHit.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace fo {

class Canvas;
class DragSurface;
class Engine;
class GameObject;

// An object of a canvas as laid out this moment.
struct UiElement {
    GameObject* object = nullptr;
    Rect2D rect;  // canvas units
    Rect2D clip;  // the part the masks above it leave visible (canvas units)
};

struct CanvasLayout {
    Canvas* canvas = nullptr;
    float scaleFactor = 1.0f;  // screen pixels per canvas unit (screen-space canvases)
    Rect2D rootRect;    // where its tree is laid out: the safe area for a canvas that fits it
    Rect2D screenRect;  // the whole screen (canvas units); the root rect on a world canvas
    std::vector<UiElement> elements;  // back to front; the canvas object first
};

class UiSystem {
public:
    explicit UiSystem(Engine& engine, glm::vec2 screenSize = {1920.0f, 1080.0f});
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Makes a UI system and provides it to the engine's services.
    static std::unique_ptr<UiSystem> Install(Engine& engine,
                                             glm::vec2 screenSize = {1920.0f, 1080.0f});

    Engine& engine() const { return engine_; }
    SpriteAtlas& atlas() { return atlas_; }

    glm::vec2 screenSize() const { return screen_; }
    // A size that is not positive is logged and ignored.
    void SetScreenSize(glm::vec2 size);

    // What the screen's reservations (ScreenReservations in the engine's services) hold this
    // moment, and the part of the screen they leave (pixels; the whole screen without them).
    std::vector<ReservedArea> ReservedAreas() const;
    Rect2D SafeArea() const;

    // Shown root canvases, back to front.
    std::vector<Canvas*> Canvases() const;
    std::vector<CanvasLayout> Layout() const;
    // The same into lists the caller keeps: once they have grown, laying out allocates
    // nothing (the renderer lays the screen out every frame).
    void CanvasesInto(std::vector<Canvas*>& out) const;
    void LayoutInto(std::vector<CanvasLayout>& out) const;
    float ScaleFactor(const Canvas& canvas) const;
    Rect2D RootRect(const Canvas& canvas) const;
    Rect2D ScreenRect(const Canvas& canvas) const;

    // An object's rect in its root canvas's units; nullopt when no canvas is above it.
    std::optional<Rect2D> CanvasRectOf(const GameObject& object) const;
    // The same in screen pixels (for a world canvas, the box around its projected corners).
    std::optional<Rect2D> ScreenRectOf(const GameObject& object) const;
    // Where a screen point lands on a canvas; nullopt when it misses a world canvas's plane.
    std::optional<glm::vec2> ScreenToCanvasPoint(const Canvas& canvas, glm::vec2 screen) const;
    glm::vec2 CanvasToScreenPoint(const Canvas& canvas, glm::vec2 point) const;

    // The topmost graphic under the point and the control that handles it (UiHit.h).
    UiHit HitTest(float x, float y) const;
    // HitTest, then the found control acts as on a player's tap (a button presses, a toggle
    // flips, a drop-down opens, a slider jumps to the point).
    UiHit Tap(float x, float y);

    // Drags (DragSurface.h): a pointer that goes down on a drag surface drags it until it
    // lifts, wherever it moves meanwhile. BeginDrag is false when no surface is under the
    // point (the caller may then treat the touch as a tap).
    bool BeginDrag(int pointer, glm::vec2 screen);
    void MoveDrag(int pointer, glm::vec2 screen);
    void EndDrag(int pointer);

private:
    Engine& engine_;
    glm::vec2 screen_;
    SpriteAtlas atlas_;
    std::map<int, Ref<DragSurface>> drags_;
    // Reused by CanvasesInto: each shown canvas with its drawing-order key (tier, camera
    // depth, sorting order, creation).
    mutable std::vector<std::pair<std::tuple<int, float, int, std::size_t>, Canvas*>> order_;
    mutable std::vector<Canvas*> canvasScratch_;
};

// The root canvas an object belongs to (the topmost canvas above it, itself included).
Canvas* RootCanvasOf(const GameObject& object);

}  // namespace fo
