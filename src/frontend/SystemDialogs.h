#pragma once
// The phone's own dialogs the sandboxes stand for, drawn over everything as a phone shows
// them: the share sheet with what the game shared (copy puts it on the clipboard) and the
// store's review dialog each time the review flow launches. Each stays until the player
// closes it; clicks on them never reach the game.

#include "frontend/UiRenderer.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fo {
class SdkSandbox;
}

namespace fo::frontend {

class SystemDialogs {
public:
    // Opens what the sandboxes showed since the last frame, then draws the open dialog.
    void Draw(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk);
    // A click at a screen point (pixels, bottom-left); true when a dialog took it.
    bool Click(glm::vec2 point);

    bool open() const { return shareText_.has_value() || reviewOpen_; }
    // The back key: the dialog on top closes (the review dialog lies over the share sheet).
    void CloseTop();

private:
    enum class Action { Copy, CloseShare, Star, CloseReview, Swallow };
    struct Target {
        Rect2D rect;
        Action action;
        int star = 0;
    };
    void Follow(SdkSandbox& sdk);
    void DrawShare(UiRenderer& ui, glm::ivec2 screen);
    void DrawReview(UiRenderer& ui, glm::ivec2 screen);
    void Button(UiRenderer& ui, const Rect2D& rect, const char* label, bool primary, Action action);

    std::vector<Target> targets_;
    std::size_t sharesSeen_ = 0;
    int reviewsSeen_ = 0;
    bool following_ = false;
    std::optional<std::string> shareText_;
    bool copied_ = false;
    bool reviewOpen_ = false;
    int reviewStars_ = 0;
};

}  // namespace fo::frontend
