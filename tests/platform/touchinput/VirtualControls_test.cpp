/*
 * Tests the two ways input reaches the rig: touches on on-screen controls, and keyboard and mouse
 * events passed through a mapping. Touch tests place controls on a canvas, then send began, moved
 * and ended events to the rig, which passes them to the control that took the finger. Keyboard
 * tests call the mapping instead, which writes to the same axes and buttons. Results are mostly
 * read back from the rig by name, as the game would, and through a Reader where a value lasts for
 * a single frame.
 */
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/KeyboardMouseMapping.h"
#include "platform/touchinput/TouchInputFixture.h"
#include "platform/touchinput/VirtualButton.h"
#include "platform/touchinput/VirtualJoystick.h"
#include "platform/touchinput/VirtualTouchpad.h"
#include "platform/ui/UiFactory.h"

#include <gmock/gmock.h>

namespace fo::touch::test {
namespace {

// The canvas scales 1:1 on the default 1920 x 1080 screen, so canvas units are pixels.
class OnScreenControls : public TouchInputTest {
protected:
    // Built after the base fixture's constructor has run, so the engine and the UI system are
    // already in place.
    Canvas* canvas = CreateCanvas(engine, "Controls");

    // Position is the control's bottom left corner: {100, 100} with size {200, 200} covers 100 to
    // 300 on both axes.
    template <typename T>
    T* Control(const char* name, glm::vec2 position, glm::vec2 size) {
        GameObject* object = CreateUiObject(canvas->gameObject(), name);
        UiRect::Of(*object).SetAnchored(Anchor::BottomLeft, position, size);
        return object->AddComponent<T>();
    }
};

TEST_F(OnScreenControls, StickDeflectsFromItsCentreAndCentresOnRelease) {
    auto* stick = Control<VirtualJoystick>("Stick", {100, 100}, {200, 200});  // centre (200, 200)
    // 50 pixels right of the centre, with a half width of 100, gives 0.5.
    EXPECT_TRUE(rig->TouchBegan(1, {250, 200}));
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveX), 0.5f);
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveY), 0.0f);

    rig->TouchMoved(1, {200, 500});  // far past the top edge: full deflection up
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveY), 1.0f);
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveX), 0.0f);

    // The offset is 200 pixels each way, or (2, 2) in half widths with length 2.83. It is cut to
    // length 1, so a diagonal push is no stronger than a straight one.
    rig->TouchMoved(1, {400, 400});  // diagonal: limited to length 1
    EXPECT_NEAR(glm::length(stick->value()), 1.0f, 1e-5f);

    rig->TouchEnded(1);
    EXPECT_EQ(rig->GetAxisRaw(kJoystickMoveX), 0.0f);
    EXPECT_EQ(rig->GetAxisRaw(kJoystickMoveY), 0.0f);
}

TEST_F(OnScreenControls, TouchesOutsideEveryControlAreNotTaken) {
    Control<VirtualJoystick>("Stick", {100, 100}, {200, 200});
    // A false result means that no control took the touch. The stick ends at 300 on both axes, far
    // from this point.
    EXPECT_FALSE(rig->TouchBegan(1, {1000, 800}));
    rig->TouchMoved(1, {200, 200});
    EXPECT_EQ(rig->GetAxisRaw(kJoystickMoveX), 0.0f);
}

TEST_F(OnScreenControls, SwitchingTheStickOffWhileHeldReleasesIt) {
    auto* stick = Control<VirtualJoystick>("Stick", {100, 100}, {200, 200});
    rig->TouchBegan(1, {290, 200});
    ASSERT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveX), 0.9f);
    // No TouchEnded arrives here. Deactivating the object must itself zero the axis, or the player
    // would keep walking; later moves of the same finger must not bring the value back.
    stick->gameObject().SetActive(false);
    EXPECT_EQ(rig->GetAxisRaw(kJoystickMoveX), 0.0f);
    rig->TouchMoved(1, {290, 200});
    EXPECT_EQ(rig->GetAxisRaw(kJoystickMoveX), 0.0f);
}

TEST_F(OnScreenControls, ButtonsHoldWhileTheirTouchLastsAndFingersAreIndependent) {
    auto* fire = Control<VirtualButton>("Fire", {1700, 100}, {150, 150});
    fire->buttonName = kFire;
    Control<VirtualJoystick>("Stick", {100, 100}, {200, 200});

    EXPECT_TRUE(rig->TouchBegan(1, {200, 250}));   // stick
    EXPECT_TRUE(rig->TouchBegan(2, {1750, 150}));  // fire
    EXPECT_TRUE(rig->GetButton(kFire));
    rig->TouchMoved(2, {10, 10});  // a button keeps its touch wherever the finger goes
    EXPECT_TRUE(rig->GetButton(kFire));
    // Lifting the stick's finger must not release the button: touches are told apart by their id,
    // and the button belongs to touch 2.
    rig->TouchEnded(1);
    EXPECT_TRUE(rig->GetButton(kFire));
    rig->TouchEnded(2);
    EXPECT_FALSE(rig->GetButton(kFire));
}

TEST_F(OnScreenControls, TheTopmostControlTakesTheTouch) {
    auto* under = Control<VirtualButton>("Under", {0, 0}, {400, 400});
    under->buttonName = kUse;
    auto* over = Control<VirtualButton>("Over", {100, 100}, {100, 100});
    over->buttonName = kThrowGrenade;
    // The point lies inside both buttons. The one created later is on top and takes the touch
    // alone, so the one beneath stays up.
    rig->TouchBegan(1, {150, 150});
    EXPECT_TRUE(rig->GetButton(kThrowGrenade));
    EXPECT_FALSE(rig->GetButton(kUse));
}

// Drags are scaled by the sensitivity: 20 pixels right gives 10, then 10 pixels back gives -5. In
// the last frame the finger rests, so the delta is 0 although the touch is still held.
TEST_F(OnScreenControls, LookAreaTurnsDragsIntoPointerDeltas) {
    auto* pad = Control<VirtualTouchpad>("Look", {960, 0}, {960, 1080});
    pad->sensitivity = 0.5f;
    std::vector<float> lookX;
    Reader([&](TouchInput& in) { lookX.push_back(in.GetAxisRaw(kMouseX)); });
    rig->TouchBegan(3, {1200, 500});
    rig->TouchMoved(3, {1220, 500});
    Frames(1);
    rig->TouchMoved(3, {1210, 500});
    Frames(2);
    EXPECT_THAT(lookX, ::testing::ElementsAre(10.0f, -5.0f, 0.0f));
}

// The mapping needs a rig that already exists. The base constructor sets the rig before this
// member is built, and the member is destroyed before the rig's owner.
class KeyboardMouse : public TouchInputTest {
protected:
    KeyboardMouseMapping keys{*rig};
};

// Opposite keys cancel: "w" gives 1 and "s" gives -1, so both together read 0. Letting go of "w"
// then leaves the -1 of "s", so the most recent key does not simply win.
TEST_F(KeyboardMouse, MovementKeysAddUpOnTheirAxes) {
    keys.OnKey("w", true);
    keys.OnKey("d", true);
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveY), 1.0f);
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveX), 1.0f);
    keys.OnKey("s", true);
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveY), 0.0f);
    keys.OnKey("w", false);
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveY), -1.0f);
}

TEST_F(KeyboardMouse, DefaultTableBindsTheGameButtons) {
    struct Case {
        const char* key;
        const char* button;
    };
    // Both mouse buttons appear twice because one press drives two game buttons.
    const Case cases[] = {
        {"mouse 0", kFire},           {"mouse 0", kFire1},     {"mouse 1", kZoom},
        {"mouse 1", kFire2},          {"left shift", kSprint}, {"e", kUse},
        {"g", kThrowGrenade},         {"f", kFireMode},        {"tab", kSelectNextWeapon},
        {"q", kSelectPreviousWeapon},
    };
    for (const Case& c : cases) {
        // True means the key has a binding. Each row releases its key before the next, so a button
        // left down cannot make a later row pass.
        EXPECT_TRUE(keys.OnKey(c.key, true)) << c.key;
        EXPECT_TRUE(rig->GetButton(c.button)) << c.key << " -> " << c.button;
        keys.OnKey(c.key, false);
        EXPECT_FALSE(rig->GetButton(c.button)) << c.key << " -> " << c.button;
    }
    // Guards against a binding to a button name the rig does not know, which would log this error.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "not set up"));
}

TEST_F(KeyboardMouse, EveryKeySetsItsKeyCode) {
    std::vector<bool> cDown;
    Reader([&](TouchInput& in) { cDown.push_back(in.GetKeyDown(Key::kC)); });
    // The false result only says that nothing is bound to the key. Its code is still latched, so
    // the first frame sees it go down.
    EXPECT_FALSE(keys.OnKey("c", true));  // no binding, but the code is set
    Frames(2);
    EXPECT_THAT(cDown, ::testing::ElementsAre(true, false));
    EXPECT_TRUE(rig->GetKey(99));
    EXPECT_TRUE(keys.OnMouseButton(0, true));
    EXPECT_TRUE(rig->GetKey(Key::kMouse0));
    EXPECT_EQ(KeyCodeOf("left shift"), Key::kLeftShift);
    // An unknown key name maps to kNone.
    EXPECT_EQ(KeyCodeOf("no such key"), Key::kNone);
}

TEST_F(KeyboardMouse, MouseMovementScalesIntoLookDeltas) {
    keys.mouseSensitivity = 0.25f;
    // Scaled by 0.25 with the signs kept: 8 becomes 2 and -4 becomes -1. The delta waits for the
    // next frame, so the reader can be added afterwards.
    keys.OnMouseMove(8.0f, -4.0f);
    std::vector<float> look;
    Reader([&](TouchInput& in) {
        look.push_back(in.GetAxisRaw(kMouseX));
        look.push_back(in.GetAxisRaw(kMouseY));
    });
    Frames(1);
    EXPECT_THAT(look, ::testing::ElementsAre(2.0f, -1.0f));
}

TEST_F(KeyboardMouse, LosingFocusReleasesEverything) {
    keys.OnKey("w", true);
    keys.OnKey("left shift", true);
    // Stands in for the key releases that never arrive once focus is lost. Without it "w" and the
    // sprint button would stay held.
    keys.ReleaseAll();
    EXPECT_EQ(rig->GetAxisRaw(kJoystickMoveY), 0.0f);
    EXPECT_FALSE(rig->GetButton(kSprint));
    // Pressing "d" must move only its own axis; a leftover "w" would show up as 1 on the other.
    keys.OnKey("d", true);  // keys pressed afterwards count from nothing
    EXPECT_EQ(rig->GetAxisRaw(kJoystickMoveY), 0.0f);
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveX), 1.0f);
}

}  // namespace
}  // namespace fo::touch::test
