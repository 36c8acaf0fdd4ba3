#pragma once
// SDL's keyboard and mouse, turned into what a phone player does: the mouse is a finger on
// the on-screen controls and the UI (the same touch routing the driver's taps use), and, once
// captured during play, a mouse look; keys drive the input rig's axes and buttons through the
// keyboard mapping, and a game controller feeds the same axes and buttons. Esc (or the pad's
// start button) frees the mouse and is the phone's back key, which the rig's back stack hands
// to the top-most panel, dialog or ad. The mouse look lasts while the level is in play and
// ends the moment anything stops play; the next click on the world captures it again.

#include "frontend/GamepadInput.h"
#include "platform/engine/Ref.h"
#include "platform/touchinput/KeyboardMouseMapping.h"
#include "platform/ui/PagedScrollView.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace fo {
class Engine;
class GameObject;
class PagedScrollView;
class UiSystem;
}  // namespace fo

namespace fo::frontend {

class Window;

// What the desktop's own keys asked for this frame.
struct DesktopRequests {
    bool quit = false;
    bool toggleHelp = false;
    bool toggleFrameTimes = false;
    bool screenshot = false;
};

class DesktopInput {
public:
    DesktopInput(Engine& engine, touch::TouchInput& rig, Window& window);

    // Takes every waiting window event. Focus changes become application pause and resume.
    DesktopRequests Poll();
    // Wheel steps are one-frame presses; let go of them once the frame has read them.
    void EndFrame();

    // The control under the pointer and the one the held button went down on (for looks).
    // Screens drawn over the game (the ad networks') get clicks first; true when taken.
    std::function<bool(glm::vec2)> overlayClick;

    const GameObject* hovered() const { return hovered_.Get(); }
    const GameObject* pressed() const { return pressed_; }
    bool focused() const { return focused_; }

private:
    void OnEvent(const SDL_Event& event, DesktopRequests& requests);
    void OnKey(const SDL_Event& event, DesktopRequests& requests);
    void OnMouseButton(const SDL_Event& event);
    void OnMouseMotion(const SDL_Event& event);
    void OnFocus(bool focused);
    // Bottom-left pixel coordinates of a window point (SDL's are top-left, in window units).
    glm::vec2 ScreenPoint(int x, int y) const;
    // Mouse look belongs to play: a scene with a player, running, and the level in play on
    // top of the back stack (no panel, dialog or ad over it).
    bool InPlay() const;
    // A drag that started on a paged view: a swipe turns the page, a short one taps.
    void EndSwipe(glm::vec2 releasedAt);

    Engine& engine_;
    touch::TouchInput& rig_;
    touch::KeyboardMouseMapping mapping_;
    Window& window_;
    std::unique_ptr<GamepadInput> gamepad_;
    bool fingerDown_ = false;
    bool backHeld_ = false;  // the pad's back press, let go of at the end of the frame
    Ref<PagedScrollView> swipeView_;
    glm::vec2 swipeStart_{0.0f};
    bool focused_ = true;
    std::optional<std::string> wheelKey_;
    Ref<const GameObject> hovered_;
    bool hoverStale_ = true;  // the pointer moved or clicked since hovered_ was looked up
    int hoverScenes_ = -1;    // the engine's scene loads when it was
    int framesSinceHover_ = 0;
    static constexpr int kHoverRecheck = 15;  // frames
    const GameObject* pressed_ = nullptr;
};

// Whether the mouse may look around (stay captured, or be captured by a click on the world):
// a scene with a player, time running, and the level in play the top-most layer of the rig's
// back stack, so nothing that stops play (a level's end, a pause, a panel, a dialog, an ad)
// lies over it.
bool MouseLookAllowed(Engine& engine, const touch::TouchInput& rig);

// The mapping's name of an SDL key ("w", "left shift"), or "" for keys it has no name for.
std::string KeyNameOf(int sdlKeycode);

}  // namespace fo::frontend
