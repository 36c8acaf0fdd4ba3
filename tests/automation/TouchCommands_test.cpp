// The driver's finger commands: each goes through the input rig's touch routing as a phone's
// touch does, so the stick, the look pad and the buttons of a scene answer them; drag and
// hold play out over frames.

#include "automation/Driver.h"
#include "platform/engine/GameObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/touchinput/VirtualButton.h"
#include "platform/touchinput/VirtualJoystick.h"
#include "platform/touchinput/VirtualTouchpad.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace fo::automation {
namespace {

// Reads the rig every frame, as the game's input reader does.
class RigReader : public Component {
public:
    // The lists grow by one entry a frame, oldest first, so the tests count back from the end and
    // need not know how many frames loading the scene took.
    std::vector<float> moveY;
    std::vector<float> lookX;
    std::vector<bool> fire;

protected:
    void Update() override {
        touch::TouchInput* rig = touch::TouchInput::Find(engine());
        moveY.push_back(rig->GetAxisRaw(touch::kJoystickMoveY));
        lookX.push_back(rig->GetAxisRaw(touch::kMouseX));
        fire.push_back(rig->GetButton(touch::kFire));
    }
};

// Stick bottom left (centre 300, 300), look pad on the right half, fire over the pad.
void BuildControls(Engine& e) {
    Canvas* canvas = CreateCanvas(e, "Controls");
    auto place = [&](const char* name, glm::vec2 position, glm::vec2 size) -> GameObject& {
        GameObject* o = CreateUiObject(canvas->gameObject(), name);
        UiRect::Of(*o).SetAnchored(Anchor::BottomLeft, position, size);
        return *o;
    };
    // The pad spans x from 960 to 1920, so a finger at 1200 lands on it and one at 300 does not.
    // With sensitivity 1 the look axis reads in pixels: 30 px to the right gives 30.
    place("Look", {960, 0}, {960, 1080}).AddComponent<touch::VirtualTouchpad>()->sensitivity = 1;
    place("Stick", {100, 100}, {400, 400}).AddComponent<touch::VirtualJoystick>();
    // Spans 1600 to 1800 across and 100 to 300 up, so a touch at 1700, 200 meets its middle.
    place("Fire", {1600, 100}, {200, 200}).AddComponent<touch::VirtualButton>(touch::kFire);
    Panel* hidden = CreatePanel(canvas->gameObject(), "Hidden");
    hidden->gameObject().SetActive(false);
    e.CreateObject("Reader")->AddComponent<RigReader>();
}

class TouchCommandsTest : public ::testing::Test {
protected:
    TouchCommandsTest() {
        engine.services().Provide<KeyValueStore>(&store);
        engine.scenes().Add(1, "Controls", BuildControls);
    }
    // Shuts down while all members still exist. The store is declared after the engine and so is
    // destroyed before it, though the engine was given its address.
    ~TouchCommandsTest() override { engine.Shutdown(); }

    int Run(const std::string& script) {
        // Emptied first, so checks on the output see this script's lines alone. The engine and its
        // loaded scene carry over from one Run to the next.
        out.str("");
        std::istringstream in(script);
        return driver.Run(in);
    }
    RigReader& Reader() { return *engine.FindObjectOfType<RigReader>(); }

    LogCapture quiet;
    DeterministicClock clock;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<touch::TouchInput> rig;
    Engine engine{clock};
    MemoryStore store;
    std::ostringstream out;
    Driver driver{engine, out, false};

    void SetUp() override {
        ui = UiSystem::Install(engine);
        rig = touch::TouchInput::Install(engine);
    }
};

TEST_F(TouchCommandsTest, TwoFingersWalkAndLookAtOnce) {
    // Finger 0 lands 180 px above the stick's centre; half the stick's 400 px is 200, so the axis
    // reads 180 / 200 = 0.9. Both fingers lift before the last frame, which must read zero again.
    ASSERT_EQ(Run("scene Controls\n"
                  "touch-down 0 300 480\n"
                  "touch-down 1 1200 500\n"
                  "touch-move 1 1230 500\n"
                  "frames 1\n"
                  "touch-up 0\n"
                  "touch-up 1\n"
                  "frames 1\n"),
              0)
        << out.str();
    const RigReader& r = Reader();
    // Guards the size() - 2 below, which would wrap round on a shorter list.
    ASSERT_GE(r.moveY.size(), 2u);
    EXPECT_FLOAT_EQ(r.moveY[r.moveY.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(r.lookX[r.lookX.size() - 2], 30.0f);
    EXPECT_FLOAT_EQ(r.moveY.back(), 0.0f);
    EXPECT_FLOAT_EQ(r.lookX.back(), 0.0f);
}

TEST_F(TouchCommandsTest, DragSpreadsItsMovementOverItsFrames) {
    ASSERT_EQ(Run("scene Controls\nframes 1\ndrag 1200 500 1260 500 0.05\n"), 0) << out.str();
    const RigReader& r = Reader();
    // 0.05 s is 3 frames of 1/60 s: 20 px a frame.
    ASSERT_GE(r.lookX.size(), 3u);
    // The drag is the script's last command, so its frames are the newest three entries; the frame
    // run before it stays out of the comparison.
    EXPECT_EQ(std::vector<float>(r.lookX.end() - 3, r.lookX.end()),
              (std::vector<float>{20.0f, 20.0f, 20.0f}));
}

TEST_F(TouchCommandsTest, HoldKeepsAButtonDownForItsFramesThenLifts) {
    ASSERT_EQ(Run("scene Controls\nframes 1\nhold 1700 200 0.1\nframes 1\n"), 0) << out.str();
    const RigReader& r = Reader();
    // Counts over the whole record, so a press read in the frame before or after the hold would
    // spoil the total.
    int held = 0;
    for (bool f : r.fire) {
        held += f ? 1 : 0;
    }
    EXPECT_EQ(held, 6);  // 0.1 s of 1/60 s frames
    EXPECT_FALSE(r.fire.back());
    EXPECT_NE(out.str().find("taken by a control"), std::string::npos) << out.str();
}

TEST_F(TouchCommandsTest, ExpectHudReadsWhatTheScreenShows) {
    EXPECT_EQ(Run("scene Controls\nexpect hud Controls/Stick visible\n"
                  "expect hud Controls/Hidden hidden\n"),
              0)
        << out.str();
    // Has no scene line: it goes on in the scene the first script loaded. A failed expectation
    // returns 1.
    EXPECT_EQ(Run("expect hud Controls/Hidden visible\n"), 1);
    EXPECT_NE(out.str().find("Controls/Hidden is hidden"), std::string::npos) << out.str();
}

TEST_F(TouchCommandsTest, MalformedLinesAreRefused) {
    // The scene line is valid, so the 2 comes from the line after it: a missing number, a negative
    // or too large finger, a word for a number, a negative time or an unknown state.
    for (const char* line :
         {"touch-down 1 300", "touch-down -1 300 300", "touch-down x 1 1", "touch-move 1 a b",
          "touch-up 1000", "drag 1 2 3 4 -1", "hold 1 2 soon", "expect hud Controls/Stick shown"}) {
        EXPECT_EQ(Run(std::string("scene Controls\n") + line + "\n"), 2) << line;
    }
}

}  // namespace
}  // namespace fo::automation
