/*
 * Works out a canvas's scale, the mode it really runs in, the camera it goes through and whether
 * it is shown. EventCamera and IsShown both start from EffectiveMode, so a camera canvas with no
 * camera is treated as an overlay throughout.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace fo {

float Canvas::ScaleFactor(glm::vec2 screen) const {
    if (renderMode == RenderMode::WorldSpace) {
        return 1.0f;
    }
    if (scaleMode == ScaleMode::ConstantPixelSize) {
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    }
    if (!(screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)) {
        return 1.0f;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // With a 1920x1080 reference, a 3840x1080 screen gives logs 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41, where a plain average would give 1.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

RenderMode Canvas::EffectiveMode() const {
    if (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera) {
        return RenderMode::ScreenSpaceOverlay;
    }
    return renderMode;
}

Camera* Canvas::EventCamera() const {
    switch (EffectiveMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return worldCamera.Get();
        case RenderMode::WorldSpace:
            return worldCamera ? worldCamera.Get() : Camera::Main(engine());
    }
    return nullptr;
}

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    if (EffectiveMode() == RenderMode::ScreenSpaceOverlay) {
        return true;
    }
    // Null here means a world canvas with no camera set and no active one to fall back on, so it
    // is not shown.
    Camera* camera = EventCamera();
    return camera && camera->IsActiveAndEnabled();
}

}  // namespace fo
