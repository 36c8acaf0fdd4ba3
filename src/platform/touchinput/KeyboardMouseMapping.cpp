/*
 * Turns key and mouse events into axis values, button holds and key codes in the rig, under one
 * source id. Mouse buttons become key names and take the same path as keys, while mouse movement
 * goes in as deltas and belongs to no source. The set of held keys lets an axis be recomputed from
 * scratch on each event.
 */
#include "platform/touchinput/KeyboardMouseMapping.h"

#include "platform/touchinput/InputNames.h"

#include <array>
#include <utility>

namespace fo::touch {

namespace {

struct NamedKey {
    std::string_view name;
    int code;
};

constexpr std::array kNamedKeys{
    NamedKey{"tab", Key::kTab},
    NamedKey{"return", Key::kReturn},
    NamedKey{"escape", Key::kEscape},
    NamedKey{"space", Key::kSpace},
    NamedKey{"up", Key::kUpArrow},
    NamedKey{"down", Key::kDownArrow},
    NamedKey{"right", Key::kRightArrow},
    NamedKey{"left", Key::kLeftArrow},
    NamedKey{"right shift", Key::kRightShift},
    NamedKey{"left shift", Key::kLeftShift},
    NamedKey{"right ctrl", Key::kRightControl},
    NamedKey{"left ctrl", Key::kLeftControl},
    NamedKey{"mouse 0", Key::kMouse0},
    NamedKey{"mouse 1", Key::kMouse1},
    NamedKey{"mouse 2", Key::kMouse2},
};

}  // namespace

// A single letter or digit is its own character code, so "w" gives 119, while "W" gives kNone.
// Other names, the empty one included, go through the table.
int KeyCodeOf(std::string_view keyName) {
    if (keyName.size() == 1) {
        const char c = keyName[0];
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            return c;
        }
        return Key::kNone;
    }
    for (const NamedKey& key : kNamedKeys) {
        if (key.name == keyName) {
            return key.code;
        }
    }
    return Key::kNone;
}

std::vector<KeyBinding> KeyboardMouseMapping::DefaultBindings() {
    return {
        {"w", kJoystickMoveY, 1.0f},
        {"s", kJoystickMoveY, -1.0f},
        {"up", kJoystickMoveY, 1.0f},
        {"down", kJoystickMoveY, -1.0f},
        {"d", kJoystickMoveX, 1.0f},
        {"a", kJoystickMoveX, -1.0f},
        {"right", kJoystickMoveX, 1.0f},
        {"left", kJoystickMoveX, -1.0f},
        {"mouse 0", kFire},
        {"mouse 0", kFire1},
        {"mouse 1", kZoom},
        {"mouse 1", kFire2},
        {"left shift", kSprint},
        {"right shift", kSprint},
        {"e", kUse},
        {"g", kThrowGrenade},
        {"r", kReload},
        {"h", kHeal},
        {"f", kFireMode},
        {"tab", kSelectNextWeapon},
        {"q", kSelectPreviousWeapon},
    };
}

// The rig is kept by reference and must outlive this object, whose destructor still calls it.
KeyboardMouseMapping::KeyboardMouseMapping(TouchInput& input, std::vector<KeyBinding> bindings)
    : input_(input), bindings_(std::move(bindings)), source_(input.NewSource()) {}

KeyboardMouseMapping::~KeyboardMouseMapping() {
    input_.ReleaseSource(source_);
}

bool KeyboardMouseMapping::OnKey(std::string_view keyName, bool down) {
    const std::string key(keyName);
    // Update the held set before the loop, because the axis sum below reads it. Being a set, it
    // counts a repeated down event once.
    if (down) {
        held_.insert(key);
    } else {
        held_.erase(key);
    }
    input_.SetKey(source_, KeyCodeOf(keyName), down);
    bool bound = false;
    // The loop doesn't stop at the first match: "mouse 0" drives both Fire and Fire1.
    for (const KeyBinding& binding : bindings_) {
        if (binding.key != keyName) {
            continue;
        }
        bound = true;
        if (input_.HasAxis(binding.target)) {
            // SetAxis replaces this source's value, so it needs the total. With "d" held, pressing
            // "a" gives 1 - 1 = 0, and releasing "a" brings back 1.
            input_.SetAxis(source_, binding.target, AxisFromHeldKeys(binding.target));
        } else {
            // A button, or a name the rig lacks: the rig reports that once.
            input_.SetButton(source_, binding.target, down);
        }
    }
    return bound;
}

bool KeyboardMouseMapping::OnMouseButton(int button, bool down) {
    return OnKey("mouse " + std::to_string(button), down);
}

void KeyboardMouseMapping::OnMouseMove(float dx, float dy) {
    // At the default sensitivity, 10 pixels add 1.0. ReleaseAll doesn't take back movement already
    // queued.
    input_.AddAxisDelta(kMouseX, dx * mouseSensitivity);
    input_.AddAxisDelta(kMouseY, dy * mouseSensitivity);
}

void KeyboardMouseMapping::ReleaseAll() {
    // Without this, keys held before the release would still count in the next axis sum.
    held_.clear();
    input_.ReleaseSource(source_);
}

float KeyboardMouseMapping::AxisFromHeldKeys(const std::string& axis) const {
    float sum = 0.0f;
    for (const KeyBinding& binding : bindings_) {
        if (binding.target == axis && held_.contains(binding.key)) {
            sum += binding.value;
        }
    }
    return sum;
}

}  // namespace fo::touch
