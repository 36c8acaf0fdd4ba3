#pragma once
// The desktop source of the input rig: key and mouse events from the desktop front end,
// turned into the rig's axes and buttons by a table of bindings. Every key also sets its key
// code in the rig (GetKey / GetKeyDown), bound or not.
//
// Key names are lower case: single letters and digits ("w", "1"), "space", "tab", "return",
// "escape", "left shift", "right shift", "left ctrl", "right ctrl", "up", "down", "left",
// "right", and the mouse buttons "mouse 0" (left), "mouse 1" (right), "mouse 2" (middle).
//
// The default table (DefaultBindings):
//   W / S, up / down arrows      "Joystick Move Y" +1 / -1
//   A / D, left / right arrows   "Joystick Move X" -1 / +1
//   mouse movement               "Mouse X" / "Mouse Y" (pixels times mouseSensitivity, y up)
//   left click                   "Fire" and "Fire1"
//   right click                  "Zoom" and "Fire2"
//   left or right shift          "Sprint"
//   E                            "Use"
//   G                            "Throw Grenade"
//   F                            "Fire Mode"
//   Tab / Q                      "Select Next Weapon" / "Select Previous Weapon"
//   C                            key code 99 (camera views in flight mode)

#include "platform/touchinput/TouchInput.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fo::touch {

// A key held adds `value` to an axis target, or holds a button target (value unused).
struct KeyBinding {
    std::string key;
    std::string target;
    float value = 1.0f;
};

// The engine's key code for a key name; Key::kNone for names it does not know.
int KeyCodeOf(std::string_view keyName);

class KeyboardMouseMapping {
public:
    explicit KeyboardMouseMapping(TouchInput& input,
                                  std::vector<KeyBinding> bindings = DefaultBindings());
    KeyboardMouseMapping(const KeyboardMouseMapping&) = delete;
    KeyboardMouseMapping& operator=(const KeyboardMouseMapping&) = delete;
    ~KeyboardMouseMapping();

    static std::vector<KeyBinding> DefaultBindings();

    float mouseSensitivity = 0.1f;  // axis units per pixel of mouse movement

    // A key went down or up. Returns whether the table binds it. Names the rig lacks are
    // reported once by the rig.
    bool OnKey(std::string_view keyName, bool down);
    bool OnMouseButton(int button, bool down);
    void OnMouseMove(float dx, float dy);
    // Lets go of every key (the window lost focus).
    void ReleaseAll();

    const std::vector<KeyBinding>& bindings() const { return bindings_; }

private:
    // The summed contribution of the held keys bound to an axis.
    float AxisFromHeldKeys(const std::string& axis) const;

    TouchInput& input_;
    std::vector<KeyBinding> bindings_;
    std::set<std::string, std::less<>> held_;
    SourceId source_;
};

}  // namespace fo::touch
