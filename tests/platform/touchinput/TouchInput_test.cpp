/*
 * Checks how the input rig turns raw axis, button and key changes into what a game component reads
 * during a frame. Most tests set input directly on the rig, advance frames of 0.1 s, and compare
 * what a Reader callback collected, one call per frame. Input set before Frames is therefore seen
 * by the first of those frames. Reads made straight from the test body happen between frames and
 * show the state the last frame left.
 */
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInputFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

namespace fo::touch::test {
namespace {

// One row of the smoothing table. With a rate of 3 per second and frames of 0.1 s, the smoothed
// value moves at most 0.3 per frame.
struct SmoothCase {
    const char* name;
    float start;   // raw value held long enough for the smoothed value to reach it
    float target;  // then the raw value changes to this
    float after1;  // smoothed value one 0.1 s frame later (sensitivity and gravity 3)
    float after2;
};

class AxisSmoothing : public TouchInputTest, public ::testing::WithParamInterface<SmoothCase> {};

TEST_P(AxisSmoothing, FollowsTheRawValueAtTheAxisRates) {
    const SmoothCase& c = GetParam();
    std::vector<float> seen;
    Reader([&](TouchInput& in) { seen.push_back(in.GetAxis(kJoystickMoveX)); });
    rig->SetAxis(kJoystickMoveX, c.start);
    // Ten frames allow 3.0 of movement, more than enough to settle on any start value in the
    // table. The values seen on the way are then dropped.
    Frames(10);
    seen.clear();
    rig->SetAxis(kJoystickMoveX, c.target);
    Frames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], c.after1, 1e-5f);
    EXPECT_NEAR(seen[1], c.after2, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AxisSmoothing,
    ::testing::Values(SmoothCase{"RisesAtSensitivity", 0.0f, 1.0f, 0.3f, 0.6f},
                      SmoothCase{"StopsAtAPartialTarget", 0.0f, 0.4f, 0.3f, 0.4f},
                      SmoothCase{"FallsAtGravity", 1.0f, 0.0f, 0.7f, 0.4f},
                      SmoothCase{"SnapsThroughZeroWhenReversed", 1.0f, -1.0f, -0.3f, -0.6f}),
    [](const auto& info) { return info.param.name; });

TEST_F(TouchInputTest, RawAxisIsImmediateAndSmoothingRunsWhilePaused) {
    float smoothed = -1.0f;
    float raw = -1.0f;
    Reader([&](TouchInput& in) {
        smoothed = in.GetAxis(kJoystickMoveY);
        raw = in.GetAxisRaw(kJoystickMoveY);
    });
    // With game time stopped the smoothed value must still move by 0.3, so smoothing has to run on
    // unscaled time. The raw value jumps to 0.9 in the same frame.
    engine.SetTimeScale(0.0);
    rig->SetAxis(kJoystickMoveY, 0.9f);
    Frames(1);
    EXPECT_FLOAT_EQ(raw, 0.9f);
    EXPECT_NEAR(smoothed, 0.3f, 1e-5f);
}

// Two reads in one frame must agree on 0.3; if every read advanced the smoothing, the second would
// give 0.6.
TEST_F(TouchInputTest, SmoothingStepsOncePerFrameHoweverOftenRead) {
    std::vector<float> seen;
    Reader([&](TouchInput& in) {
        seen.push_back(in.GetAxis(kJoystickMoveX));
        seen.push_back(in.GetAxis(kJoystickMoveX));
    });
    rig->SetAxis(kJoystickMoveX, 1.0f);
    Frames(1);
    EXPECT_THAT(seen, ::testing::ElementsAre(::testing::FloatNear(0.3f, 1e-5f),
                                             ::testing::FloatNear(0.3f, 1e-5f)));
}

TEST_F(TouchInputTest, UnreadFramesStillSmooth) {
    rig->SetAxis(kJoystickMoveX, 1.0f);
    Frames(2);  // nobody reads: the end of each frame takes it
    // Two frames of 0.3 each. This read comes after the frames and must not add a third step.
    EXPECT_NEAR(rig->GetAxis(kJoystickMoveX), 0.6f, 1e-5f);
}

// The down flag is true in the first frame after the press only, while the held state follows the
// button through all three frames and drops with the release.
TEST_F(TouchInputTest, ButtonDownHoldsForExactlyTheNextFrame) {
    std::vector<bool> down;
    std::vector<bool> held;
    Reader([&](TouchInput& in) {
        down.push_back(in.GetButtonDown(kFire));
        held.push_back(in.GetButton(kFire));
    });
    rig->SetButton(kFire, true);
    Frames(3);
    rig->SetButton(kFire, false);
    Frames(1);
    EXPECT_THAT(down, ::testing::ElementsAre(true, false, false, false));
    EXPECT_THAT(held, ::testing::ElementsAre(true, true, true, false));
}

// Press and release both arrive before a frame runs, so the held state alone would miss the tap.
// Both edges are kept for the next frame, reported together there, and gone in the one after.
TEST_F(TouchInputTest, TapBetweenFramesIsStillSeenAsPressed) {
    std::vector<bool> down;
    std::vector<bool> up;
    Reader([&](TouchInput& in) {
        down.push_back(in.GetButtonDown(kZoom));
        up.push_back(in.GetButtonUp(kZoom));
    });
    rig->SetButton(kZoom, true);
    rig->SetButton(kZoom, false);
    Frames(2);
    EXPECT_THAT(down, ::testing::ElementsAre(true, false));
    EXPECT_THAT(up, ::testing::ElementsAre(true, false));
}

TEST_F(TouchInputTest, PressAfterThisFramesReadCountsForTheNextFrame) {
    std::vector<bool> down;
    Reader([&](TouchInput& in) {
        down.push_back(in.GetButtonDown(kUse));
        // The size is 1 only in the first frame, just after its read. The press is then too late
        // for that frame, shows in the second and has expired by the third.
        if (down.size() == 1) {
            in.SetButton(kUse, true);  // e.g. a UI event later in the same frame
        }
    });
    Frames(3);
    EXPECT_THAT(down, ::testing::ElementsAre(false, true, false));
}

// Each source keeps its own contribution, so two devices can drive the same axis or button without
// overwriting each other.
TEST_F(TouchInputTest, SourcesCombine) {
    const SourceId stick = rig->NewSource();
    const SourceId keys = rig->NewSource();
    rig->SetAxis(stick, kJoystickMoveX, 0.8f);
    rig->SetAxis(keys, kJoystickMoveX, 1.0f);
    rig->SetButton(stick, kSprint, true);
    rig->SetButton(keys, kSprint, true);
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveX), 1.0f);  // stick axes are limited

    // Releasing one source takes away only its share: the axis falls back to the stick's 0.8, and
    // the button stays down until the last source holding it lets go.
    rig->ReleaseSource(keys);
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveX), 0.8f);
    EXPECT_TRUE(rig->GetButton(kSprint));
    rig->SetButton(stick, kSprint, false);
    EXPECT_FALSE(rig->GetButton(kSprint));
}

// Deltas within a frame add up, 2.0 + 1.5 = 3.5, with no cap at 1. They are spent after that
// frame, so the second one reads 0.
TEST_F(TouchInputTest, PointerDeltasLastOneFrameAndAreNotLimited) {
    std::vector<float> seen;
    Reader([&](TouchInput& in) { seen.push_back(in.GetAxisRaw(kMouseX)); });
    rig->AddAxisDelta(kMouseX, 2.0f);
    rig->AddAxisDelta(kMouseX, 1.5f);
    Frames(2);
    EXPECT_THAT(seen, ::testing::ElementsAre(3.5f, 0.0f));
}

// Unknown names are harmless to read or write, but logged. The two axis reads share one error, as
// do the three calls for "Jump".
TEST_F(TouchInputTest, UnknownNamesReadAsZeroWithOneErrorPerName) {
    EXPECT_EQ(rig->GetAxis("Joystick Move Z"), 0.0f);
    EXPECT_EQ(rig->GetAxisRaw("Joystick Move Z"), 0.0f);
    rig->SetButton("Jump", true);
    EXPECT_FALSE(rig->GetButton("Jump"));
    EXPECT_FALSE(rig->GetButtonDown("Jump"));
    EXPECT_EQ(log.Count("\"Joystick Move Z\" is not set up"), 1);
    EXPECT_EQ(log.Count("\"Jump\" is not set up"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Input axis \"Joystick Move Z\""));
}

TEST_F(TouchInputTest, NamesMatchByTheirWholeTextWhereverTheViewComesFrom) {
    // Views cut out of longer text carry no terminating zero: the lookup must use their length.
    const std::string text = std::string(kFire1) + "|" + kJoystickMoveX + "X";
    const std::string_view fire1(text.data(), std::string_view(kFire1).size());
    const std::string_view fire(text.data(), std::string_view(kFire).size());
    ASSERT_EQ(fire, kFire);  // "Fire1" starts with "Fire"
    // Skips the first name and the separator. The view ends before the extra "X", which moveXX
    // then takes in to form a name that does not exist.
    const std::string_view moveX(text.data() + fire1.size() + 1,
                                 std::string_view(kJoystickMoveX).size());
    const std::string_view moveXX(moveX.data(), moveX.size() + 1);

    rig->SetButton(fire1, true);
    rig->SetAxis(moveX, 0.5f);
    EXPECT_TRUE(rig->GetButton(kFire1));
    EXPECT_FALSE(rig->GetButton(fire)) << "pressing Fire1 must not press Fire";
    EXPECT_FLOAT_EQ(rig->GetAxisRaw(kJoystickMoveX), 0.5f);
    EXPECT_TRUE(rig->HasAxis(moveX));
    EXPECT_FALSE(rig->HasAxis(moveXX));
    // A mere prefix of a known name must not match. HasAxis and HasButton are plain queries, so
    // asking about unknown names logs nothing, as the count below confirms.
    EXPECT_FALSE(rig->HasButton(fire1.substr(0, 3)));
    EXPECT_EQ(log.Count("is not set up"), 0);
}

// The down flag lasts one frame, while GetKey still reports the key as held after both frames.
TEST_F(TouchInputTest, KeysLatchLikeButtons) {
    std::vector<bool> down;
    Reader([&](TouchInput& in) { down.push_back(in.GetKeyDown(Key::kC)); });
    rig->SetKey(Key::kC, true);
    Frames(2);
    EXPECT_THAT(down, ::testing::ElementsAre(true, false));
    EXPECT_TRUE(rig->GetKey(Key::kC));
    EXPECT_FALSE(rig->GetKey(Key::kTab));
}

// These names must exist right after installation, since a name that is not set up reads as zero
// or false and logs an error.
TEST_F(TouchInputTest, InstallProvidesTheRig) {
    EXPECT_EQ(TouchInput::Find(engine), rig);
    for (const char* axis : {kJoystickMoveX, kJoystickMoveY, kMouseX, kMouseY}) {
        EXPECT_TRUE(rig->HasAxis(axis)) << axis;
    }
    for (const char* button : {kFire, kFireMode, kZoom, kSprint, kUse, kThrowGrenade,
                               kSelectNextWeapon, kSelectPreviousWeapon, kFire1, kFire2}) {
        EXPECT_TRUE(rig->HasButton(button)) << button;
    }
}

}  // namespace
}  // namespace fo::touch::test
