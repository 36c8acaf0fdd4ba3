#pragma once
// The ad networks' own screens, drawn from the SDK sandboxes' state as a phone would show
// them over the game: banners at their positions and sizes, the full-screen ad with its
// countdown and close control, and the consent form with accept and decline. Clicks on them
// go to the sandbox, never to the game below.

#include "frontend/UiRenderer.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace fo {
class SdkSandbox;
}

namespace fo::frontend {

class AdOverlay {
public:
    void Draw(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk);
    // A click at a screen point (pixels, bottom-left); true when an ad screen took it.
    bool Click(glm::vec2 point, SdkSandbox& sdk);

    // How long a full-screen ad counts down before its close control appears.
    static constexpr double kCloseAfterSeconds = 5.0;

private:
    struct Target {
        Rect2D rect;
        enum class Action { CloseAd, Accept, Decline, Swallow } action;
    };
    void DrawBanners(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk);
    void DrawFullScreen(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk);
    void DrawConsent(UiRenderer& ui, glm::ivec2 screen);
    void Button(UiRenderer& ui, const Rect2D& rect, const char* label, Color color,
                Target::Action action);

    std::vector<Target> targets_;  // this frame's clickable parts, topmost last
    bool fullScreenRewarded_ = false;
    double fullScreenLeft_ = 0.0;
};

}  // namespace fo::frontend
