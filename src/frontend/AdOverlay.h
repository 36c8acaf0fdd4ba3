#pragma once
// The ad networks' own screens, drawn from the SDK sandboxes' state as a phone would show
// them over the game: banners at their positions and sizes, the full-screen ad with its
// countdown and close control (which stays up until the player presses it), and the consent
// form, which waits for the player's Accept or Decline, with a page of options to manage
// where the region's rules ask for one. Clicks on them go to the sandbox, never to the game
// below.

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

private:
    struct Target {
        Rect2D rect;
        enum class Action {
            CloseAd,
            Accept,
            Decline,
            Manage,
            TogglePurpose,
            Confirm,
            Swallow
        } action;
        int purpose = 0;
    };
    void DrawBanners(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk);
    void DrawFullScreen(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk);
    void DrawConsent(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk);
    void DrawConsentChoices(UiRenderer& ui, const Rect2D& card, float s);
    void DrawManageOptions(UiRenderer& ui, const Rect2D& card, float s);
    void Button(UiRenderer& ui, const Rect2D& rect, const char* label, Color color,
                Target::Action action);

    std::vector<Target> targets_;  // this frame's clickable parts, topmost last
    // The consent form's second page: the purposes the player may switch one by one.
    bool managing_ = false;
    bool purposes_[2] = {true, true};
};

}  // namespace fo::frontend
