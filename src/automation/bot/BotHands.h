#pragma once
// The autopilot's hands: fingers on the screen, through the input rig's touch routing as a
// phone's touches arrive. One finger pushes the stick, one drags the look pad, one holds a
// button or taps a screen's control; each finds its control where the layout puts it.

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

namespace fo::automation {

class BotHands {
public:
    explicit BotHands(Engine& engine) : engine_(engine) {}
    BotHands(const BotHands&) = delete;
    BotHands& operator=(const BotHands&) = delete;
    ~BotHands() { LiftAll(); }

    // The centre of a shown control on a shown canvas, in screen pixels; nullopt otherwise.
    std::optional<glm::vec2> CentreOf(const std::string& path) const;
    std::optional<glm::vec2> CentreOf(const GameObject& object) const;
    // A finger down and up on the control's centre; false when it is not on screen.
    bool Tap(const std::string& path);
    bool Tap(const GameObject& object);
    // The stick pushed this way (x right, y forward, length up to 1); zero lifts the finger.
    void Stick(glm::vec2 push);
    // The view turned by the look pad: a finger dragged these pixels this frame.
    void Look(glm::vec2 pixels);
    // A finger held on the control (the fire button) or lifted from it.
    void Hold(const std::string& path, bool held);
    void LiftAll();

private:
    struct Finger {
        int id = 0;
        bool down = false;
        glm::vec2 at{0.0f};
        std::string on;  // the control it went down on
    };
    void Lift(Finger& finger);

    Engine& engine_;
    Finger stick_{900, false, {}, {}};
    Finger look_{901, false, {}, {}};
    Finger hold_{902, false, {}, {}};
    int tapFinger_ = 903;
};

}  // namespace fo::automation
