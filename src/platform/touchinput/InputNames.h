#pragma once
// The names of the game's input rig: the virtual axes and buttons the on-screen controls, the
// keyboard and mouse, and the automation driver feed, and the key codes the game asks about.

namespace fo::touch {

// Axes.
inline constexpr const char* kJoystickMoveX = "Joystick Move X";
inline constexpr const char* kJoystickMoveY = "Joystick Move Y";
inline constexpr const char* kMouseX = "Mouse X";
inline constexpr const char* kMouseY = "Mouse Y";

// Buttons.
inline constexpr const char* kFire = "Fire";
inline constexpr const char* kFireMode = "Fire Mode";
inline constexpr const char* kZoom = "Zoom";
inline constexpr const char* kSprint = "Sprint";
inline constexpr const char* kUse = "Use";
inline constexpr const char* kThrowGrenade = "Throw Grenade";
inline constexpr const char* kReload = "Reload";
inline constexpr const char* kHeal = "Heal";
inline constexpr const char* kSelectNextWeapon = "Select Next Weapon";
inline constexpr const char* kSelectPreviousWeapon = "Select Previous Weapon";
inline constexpr const char* kFire1 = "Fire1";
inline constexpr const char* kFire2 = "Fire2";

// Key codes (the engine's numbering: letters are their lower-case character codes).
namespace Key {
inline constexpr int kNone = -1;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kC = 99;
inline constexpr int kUpArrow = 273;
inline constexpr int kDownArrow = 274;
inline constexpr int kRightArrow = 275;
inline constexpr int kLeftArrow = 276;
inline constexpr int kRightShift = 303;
inline constexpr int kLeftShift = 304;
inline constexpr int kRightControl = 305;
inline constexpr int kLeftControl = 306;
inline constexpr int kMouse0 = 323;
inline constexpr int kMouse1 = 324;
inline constexpr int kMouse2 = 325;
}  // namespace Key

}  // namespace fo::touch
