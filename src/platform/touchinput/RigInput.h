#pragma once
// One piece of input handed to the rig from outside the game (a finger, a key, a stick or
// button value from the window, a script or a bot), as a record: what a recording keeps and a
// replay hands back to TouchInput::Apply.

#include <string>
#include <utility>

namespace fo::touch {

struct RigInput {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, Axis, AxisDelta, Button, Key, Release };
    Kind kind = Kind::TouchBegan;
    int id = 0;         // the finger (touches) or the source (axes, buttons, keys, release)
    std::string name;   // the axis or button
    int code = 0;       // the key code
    float x = 0.0f;     // the touch point's x, an axis value or its delta
    float y = 0.0f;     // the touch point's y
    bool held = false;  // a button or key went down (true) or up

    static RigInput Touch(Kind kind, int finger, float x = 0.0f, float y = 0.0f) {
        RigInput in;
        in.kind = kind;
        in.id = finger;
        in.x = x;
        in.y = y;
        return in;
    }
    // An axis value (Axis), an axis delta (AxisDelta) or a button (Button).
    static RigInput Named(Kind kind, int source, std::string name, float value, bool held) {
        RigInput in;
        in.kind = kind;
        in.id = source;
        in.name = std::move(name);
        in.x = value;
        in.held = held;
        return in;
    }
    static RigInput KeyState(int source, int code, bool down) {
        RigInput in;
        in.kind = Kind::Key;
        in.id = source;
        in.code = code;
        in.held = down;
        return in;
    }
    static RigInput Release(int source) { return Touch(Kind::Release, source); }
};

}  // namespace fo::touch
