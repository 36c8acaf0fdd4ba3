#pragma once
// The root of a UI tree. Screen-space canvases cover the screen: their rect is the screen
// divided by the scale factor, so a layout made for the reference resolution keeps its
// proportions on any screen. ScreenSpaceCamera draws through a camera (with no camera it
// behaves as an overlay; with a camera that is off it is neither drawn nor tapped).
// WorldSpace places the canvas's own UiRect in the world by its transform: its sizeDelta
// is the canvas size and its pivot sits at the object's position, one canvas unit being
// one unit of the object's local space (scale the object down, e.g. 0.01). It is tapped
// through its camera, or the main camera when none is set.
//
// Only root canvases (no canvas above them) order and scale their trees; a canvas inside
// another canvas is laid out as a plain rect of its parent.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Camera.h"

#include <glm/glm.hpp>

namespace fo {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;  // ScreenSpaceCamera: how far in front of the camera
    // Higher draws on top and is tapped first (within one tier, see UiSystem).
    int sortingOrder = 0;

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 scales by the width, 1 by the height, between blends them (in log space).
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;  // ConstantPixelSize
    // Lay the tree out in the screen's safe area (UiSystem::SafeArea) instead of the whole
    // screen, scaled so the reference resolution fits inside it at any aspect: no control
    // lands under a banner and a layout made for 1920x1080 fits a 4:3 tablet or a 19.5:9
    // phone. Objects marked fillsScreen (backdrops) still cover the whole screen.
    bool fitSafeArea = false;

    // Screen pixels per canvas unit on a screen of that size; world canvases always 1.
    float ScaleFactor(glm::vec2 screen) const;
    // No canvas on any object above this one.
    bool IsRootCanvas() const;
    // The camera this canvas is drawn and tapped through: null for an overlay.
    Camera* EventCamera() const;
    // Drawn and tapped at all (active, enabled, and its camera on when it needs one).
    bool IsShown() const;
    // The mode it works in: ScreenSpaceCamera without a camera works as an overlay.
    RenderMode EffectiveMode() const;
};

}  // namespace fo
