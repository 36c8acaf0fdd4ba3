/*
 * Turns wished-for pushes, drags, holds and taps into touch began, moved and ended calls on the
 * input rig. The stick, look and hold fingers keep their state between calls, so a touch begun in
 * one frame is carried on in the next until Lift ends it. Stick and Look measure their control
 * again on each call and lift their finger once it can't be placed.
 */
#include "automation/bot/BotHands.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace fo::automation {
namespace {

constexpr const char* kStick = "GamePlayCanvas/GamePlayPanel/MoveStick";
constexpr const char* kLookPad = "GamePlayCanvas/GamePlayPanel/LookPad";
// Where the look finger goes down, in parts of the pad's shown area (left of the fire
// buttons, below the top row), and how far it may go from there (in parts of that area)
// before it is lifted and put down again, as a thumb runs out of pad.
constexpr glm::vec2 kLookHome{0.35f, 0.55f};
constexpr glm::vec2 kLookReach{0.3f, 0.25f};
// The stick is pushed to this part of its half-size at full travel.
constexpr float kStickTravel = 0.9f;

}  // namespace

std::optional<glm::vec2> BotHands::CentreOf(const GameObject& object) const {
    if (!object.activeInHierarchy()) {
        return std::nullopt;
    }
    const UiSystem* ui = engine_.services().Get<UiSystem>();
    const auto rect = ui ? ui->ScreenRectOf(object) : std::nullopt;
    if (!rect) {
        return std::nullopt;
    }
    return rect->center();
}

std::optional<glm::vec2> BotHands::CentreOf(const std::string& path) const {
    const GameObject* object = engine_.Find(path);
    return object ? CentreOf(*object) : std::nullopt;
}

bool BotHands::Tap(const std::string& path) {
    const GameObject* object = engine_.Find(path);
    return object && Tap(*object);
}

bool BotHands::Tap(const GameObject& object) {
    touch::TouchInput* rig = touch::TouchInput::Find(engine_);
    const auto point = CentreOf(object);
    if (!rig || !point) {
        return false;
    }
    // True means the touch was sent, not that a control took it: the rig's answer isn't looked at.
    rig->TouchBegan(tapFinger_, *point);
    rig->TouchEnded(tapFinger_);
    return true;
}

void BotHands::Stick(glm::vec2 push) {
    touch::TouchInput* rig = touch::TouchInput::Find(engine_);
    if (!rig || glm::length(push) < 1e-3f) {
        Lift(stick_);
        return;
    }
    const GameObject* stick = engine_.Find(kStick);
    const UiSystem* ui = engine_.services().Get<UiSystem>();
    const auto rect =
        stick && stick->activeInHierarchy() && ui ? ui->ScreenRectOf(*stick) : std::nullopt;
    if (!rect) {
        Lift(stick_);
        return;
    }
    // Only longer pushes are scaled, so (3, 4) becomes (0.6, 0.8) while a gentle (0.3, 0) stays
    // gentle.
    if (glm::length(push) > 1.0f) {
        push = glm::normalize(push);
    }
    if (!stick_.down) {
        stick_.down = rig->TouchBegan(stick_.id, rect->center());
        stick_.on = kStick;
        // A refused touch is ended at once, since Lift skips a finger that isn't down; the next
        // call tries again.
        if (!stick_.down) {
            rig->TouchEnded(stick_.id);
            return;
        }
    }
    // Measured from the centre, not the last position, so a repeated push doesn't drift. On a
    // stick 200 pixels wide, a push of (1, 0) puts the finger 90 pixels right of centre.
    stick_.at = rect->center() + push * rect->size * 0.5f * kStickTravel;
    rig->TouchMoved(stick_.id, stick_.at);
}

void BotHands::Look(glm::vec2 pixels) {
    touch::TouchInput* rig = touch::TouchInput::Find(engine_);
    const GameObject* pad = engine_.Find(kLookPad);
    const UiSystem* ui = engine_.services().Get<UiSystem>();
    const auto rect =
        rig && pad && pad->activeInHierarchy() && ui ? ui->ScreenRectOf(*pad) : std::nullopt;
    // A rect also proves that the rig and UI system exist, so both are used unchecked below.
    if (!rect) {
        Lift(look_);
        return;
    }
    // The part of the pad on screen, where a thumb can be.
    const glm::vec2 low = glm::max(rect->min, glm::vec2(0.0f));
    const glm::vec2 high = glm::min(rect->max(), ui->screenSize());
    const glm::vec2 home = low + (high - low) * kLookHome;
    const glm::vec2 reach = (high - low) * kLookReach;
    const glm::vec2 next = look_.at + pixels;
    if (look_.down &&
        (std::abs(next.x - home.x) > reach.x || std::abs(next.y - home.y) > reach.y)) {
        Lift(look_);
    }
    // Also reached right after the lift above, so the drag goes on from home within the same call.
    if (!look_.down) {
        if (glm::length(pixels) < 1e-3f) {
            return;
        }
        look_.at = home;
        look_.down = rig->TouchBegan(look_.id, look_.at);
        look_.on = kLookPad;
        if (!look_.down) {
            rig->TouchEnded(look_.id);
            return;
        }
    }
    // With a reach of 300 pixels, a 500 pixel drag moves the finger 300 and the rest is dropped.
    const glm::vec2 step = glm::clamp(pixels, -reach, reach);
    look_.at += step;
    rig->TouchMoved(look_.id, look_.at);
}

void BotHands::Hold(const std::string& path, bool held) {
    // Changing control lifts the finger first, then presses the new one below; the same control
    // again leaves the touch alone.
    if (!held || (hold_.down && hold_.on != path)) {
        Lift(hold_);
    }
    if (!held || hold_.down) {
        return;
    }
    touch::TouchInput* rig = touch::TouchInput::Find(engine_);
    const auto point = CentreOf(path);
    if (!rig || !point) {
        return;
    }
    hold_.down = true;
    hold_.on = path;
    hold_.at = *point;
    rig->TouchBegan(hold_.id, *point);
}

void BotHands::Lift(Finger& finger) {
    if (!finger.down) {
        return;
    }
    // Cleared even when no rig is found, so the next press starts a new touch.
    finger.down = false;
    if (touch::TouchInput* rig = touch::TouchInput::Find(engine_)) {
        rig->TouchEnded(finger.id);
    }
}

void BotHands::LiftAll() {
    Lift(stick_);
    Lift(look_);
    Lift(hold_);
}

}  // namespace fo::automation
