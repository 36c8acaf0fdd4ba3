#include "frontend/DesktopInput.h"

#include "frontend/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/PlayerInput.h"
#include "platform/touchinput/VirtualTouchpad.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <array>
#include <cmath>

namespace fo::frontend {
namespace {

constexpr int kMouseFinger = 0;

}  // namespace

// SDL's codes for letters and digits are their ASCII values, so the code itself is the name:
// SDLK_w is 119 and gives "w". Shift does not change the code, so letters stay lower case.
std::string KeyNameOf(int key) {
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
        return std::string(1, static_cast<char>(key));
    }
    switch (key) {
        case SDLK_SPACE:
            return "space";
        case SDLK_TAB:
            return "tab";
        case SDLK_RETURN:
            return "return";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_LSHIFT:
            return "left shift";
        case SDLK_RSHIFT:
            return "right shift";
        case SDLK_LCTRL:
            return "left ctrl";
        case SDLK_RCTRL:
            return "right ctrl";
        default:
            return {};
    }
}

// Keeps references, so the engine, rig and window must outlive this object; the gamepad calls the
// rig once more when it is destroyed.
DesktopInput::DesktopInput(Engine& engine, touch::TouchInput& rig, Window& window)
    : engine_(engine),
      rig_(rig),
      mapping_(rig),
      window_(window),
      gamepad_(std::make_unique<GamepadInput>(rig)) {}

DesktopRequests DesktopInput::Poll() {
    DesktopRequests requests;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        gamepad_->OnEvent(event);
        OnEvent(event, requests);
    }
    if (focused_) {
        gamepad_->Update(engine_.time().unscaledDeltaTime);
    }
    if (gamepad_->TakeBackPress() && !backHeld_) {
        // The pad's back is the back key for one frame: the rig's back stack takes it.
        window_.SetMouseCaptured(false);
        backHeld_ = true;
        mapping_.OnKey("escape", true);
    }
    // Play stopped (a level's end, a pause, a panel, a dialog or an ad over it): the mouse
    // is a pointer again, for the controls of whatever covers play.
    if (window_.mouseCaptured() && !InPlay()) {
        window_.SetMouseCaptured(false);
    }
    if (window_.mouseCaptured() || fingerDown_) {
        hovered_ = {};
        hoverStale_ = true;
    } else if (hoverStale_ || (hovered_ && !hovered_->activeInHierarchy()) ||
               engine_.ScenesLoaded() != hoverScenes_ || ++framesSinceHover_ >= kHoverRecheck) {
        // Looked up when the pointer moved or clicked, what it hovered went away or a scene
        // came, and a few times a second for screens that change under a still pointer: a
        // hit test lays the whole UI out, which is too much to do every frame.
        hoverStale_ = false;
        hoverScenes_ = engine_.ScenesLoaded();
        framesSinceHover_ = 0;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        UiSystem* ui = engine_.services().Get<UiSystem>();
        const glm::vec2 p = ScreenPoint(x, y);
        const UiHit hit = ui ? ui->HitTest(p.x, p.y) : UiHit{};
        hovered_ = Ref<const GameObject>(hit.control ? &hit.control->gameObject() : nullptr);
    }
    return requests;
}

void DesktopInput::EndFrame() {
    if (backHeld_) {
        mapping_.OnKey("escape", false);
        backHeld_ = false;
    }
    if (wheelKey_) {
        mapping_.OnKey(*wheelKey_, false);
        wheelKey_.reset();
    }
}

void DesktopInput::OnEvent(const SDL_Event& event, DesktopRequests& requests) {
    switch (event.type) {
        case SDL_QUIT:
            requests.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                OnFocus(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                OnFocus(true);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(event, requests);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            hoverStale_ = true;
            OnMouseButton(event);
            break;
        case SDL_MOUSEMOTION:
            hoverStale_ = true;
            OnMouseMotion(event);
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.y != 0 && !wheelKey_) {
                wheelKey_ = event.wheel.y > 0 ? "tab" : "q";
                mapping_.OnKey(*wheelKey_, true);
            }
            break;
        default:
            break;
    }
}

void DesktopInput::OnKey(const SDL_Event& event, DesktopRequests& requests) {
    const bool down = event.type == SDL_KEYDOWN;
    const SDL_Keycode key = event.key.keysym.sym;
    if (down && !event.key.repeat) {
        if (key == SDLK_F1) {
            requests.toggleHelp = true;
        } else if (key == SDLK_F3) {
            requests.toggleFrameTimes = true;
        } else if (key == SDLK_F12) {
            requests.screenshot = true;
        } else if (key == SDLK_ESCAPE) {
            // The key itself goes to the rig below, whose back stack decides what it does.
            window_.SetMouseCaptured(false);
        }
    }
    if (event.key.repeat) {
        return;
    }
    const std::string name = KeyNameOf(key);
    if (!name.empty()) {
        mapping_.OnKey(name, down);
    }
}

void DesktopInput::OnMouseButton(const SDL_Event& event) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                       : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                 : 2;
    if (window_.mouseCaptured()) {
        mapping_.OnMouseButton(button, down);
        return;
    }
    if (button != 0) {
        // Right click zooms in play even before the mouse is captured.
        mapping_.OnMouseButton(button, down);
        return;
    }
    const glm::vec2 p = ScreenPoint(event.button.x, event.button.y);
    if (!down) {
        if (swipeView_) {
            EndSwipe(p);
        }
        if (fingerDown_) {
            rig_.TouchEnded(kMouseFinger);
            fingerDown_ = false;
        }
        pressed_ = nullptr;
        return;
    }
    if (overlayClick && overlayClick(p)) {
        return;
    }
    UiSystem* ui = engine_.services().Get<UiSystem>();
    // Read what is under the pointer before the touch lands: the touch may tap it, and a tap
    // can open or close the very panel under it.
    const UiHit under = ui ? ui->HitTest(p.x, p.y) : UiHit{};
    if (under.target) {
        if (auto* view = under.target->GetComponentInParent<PagedScrollView>()) {
            // Wait for the release: a swipe turns the page and taps nothing.
            swipeView_ = view;
            swipeStart_ = p;
            pressed_ = under.control ? &under.control->gameObject() : nullptr;
            return;
        }
    }
    fingerDown_ = true;
    // The rig routes the finger as a phone's: an on-screen control, a drag surface, or else
    // a tap on the UI, which it makes itself.
    if (rig_.TouchBegan(kMouseFinger, p)) {
        // The look pad covers the world's right half: a click there captures the look too,
        // rather than dragging the pad.
        if (InPlay() && dynamic_cast<const touch::VirtualTouchpad*>(rig_.ControlOf(kMouseFinger))) {
            rig_.TouchEnded(kMouseFinger);
            fingerDown_ = false;
            window_.SetMouseCaptured(true);
        }
        return;
    }
    pressed_ = under.control ? &under.control->gameObject() : nullptr;
    if (!under.HitUi() && InPlay()) {
        // A click on the world itself: the mouse becomes the look, as on a desktop shooter.
        rig_.TouchEnded(kMouseFinger);
        fingerDown_ = false;
        window_.SetMouseCaptured(true);
    }
}

void DesktopInput::OnMouseMotion(const SDL_Event& event) {
    if (window_.mouseCaptured()) {
        // SDL counts y downwards, the look upwards: a move of 5 up arrives as yrel -5 and is
        // passed on as 5.
        mapping_.OnMouseMove(static_cast<float>(event.motion.xrel),
                             static_cast<float>(-event.motion.yrel));
    } else if (fingerDown_) {
        rig_.TouchMoved(kMouseFinger, ScreenPoint(event.motion.x, event.motion.y));
    }
}

void DesktopInput::OnFocus(bool focused) {
    if (focused == focused_) {
        return;
    }
    focused_ = focused;
    if (!focused) {
        // As a phone going to the background: nothing stays held, the game pauses.
        mapping_.ReleaseAll();
        gamepad_->ReleaseAll();
        if (fingerDown_) {
            rig_.TouchEnded(kMouseFinger);
            fingerDown_ = false;
        }
        window_.SetMouseCaptured(false);
        engine_.SetApplicationFocus(false);
        engine_.SetApplicationPause(true);
        Log::Info("window lost focus: the game is paused");
    } else {
        engine_.SetApplicationPause(false);
        engine_.SetApplicationFocus(true);
        Log::Info("window has focus again: the game goes on");
    }
}

// Scales window units to pixels and flips y, aiming at the middle of the unit. With an 800x600
// window of 1600x1200 pixels, k is 2: (0, 0) becomes (1, 1199) and (799, 599) becomes (1599, 1).
// The lower bound of 1 avoids a division by zero for an empty window.
glm::vec2 DesktopInput::ScreenPoint(int x, int y) const {
    int windowW = 1;
    int windowH = 1;
    SDL_GetWindowSize(window_.handle(), &windowW, &windowH);
    const glm::vec2 pixels(window_.PixelSize());
    const glm::vec2 k = pixels / glm::vec2(std::max(windowW, 1), std::max(windowH, 1));
    return {(x + 0.5f) * k.x, pixels.y - (y + 0.5f) * k.y};
}

// Needs a view that still exists; the caller tests the reference first. In a window 1080 pixels
// high the threshold is 54: a drag of 40 taps, one of 60 to the left on a horizontal view brings
// the next page.
void DesktopInput::EndSwipe(glm::vec2 releasedAt) {
    PagedScrollView* view = swipeView_.Get();
    swipeView_.Reset();
    const glm::vec2 moved = releasedAt - swipeStart_;
    const bool horizontal = view->direction == ScrollDirection::Horizontal;
    const float along = horizontal ? moved.x : moved.y;
    // A fraction of the window's height: the same finger travel on any window size.
    const float threshold = window_.PixelSize().y * 0.05f;
    if (std::abs(along) < threshold) {
        // The tap lands where the press began, so a slight slip does not reach a neighbouring
        // control.
        if (UiSystem* ui = engine_.services().Get<UiSystem>()) {
            ui->Tap(swipeStart_.x, swipeStart_.y);
        }
        return;
    }
    // Content follows the finger: dragging left (or up) brings the next page in.
    const bool next = horizontal ? along < 0 : along > 0;
    if (next) {
        view->NextPage();
    } else {
        view->PreviousPage();
    }
}

bool MouseLookAllowed(Engine& engine, const touch::TouchInput& rig) {
    return engine.time().timeScale > 0.0 && engine.FindObjectOfType<kit::PlayerInput>() &&
           rig.backStack().PlayOnTop();
}

bool DesktopInput::InPlay() const {
    return MouseLookAllowed(engine_, rig_);
}

}  // namespace fo::frontend
