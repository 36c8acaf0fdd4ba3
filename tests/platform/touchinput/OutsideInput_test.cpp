/*
 * Checks which calls on the input rig reach its onOutsideInput callback, and that the records it
 * hands over are enough to bring a second rig to the same state. The fixture collects each record
 * in `heard`, in call order; the tests drive the rig by touches, axes, buttons and keys, then
 * compare the records or replay them through Apply. The callback captures the fixture, so it is
 * attached after the base has installed the rig and cleared before `heard` is destroyed.
 */
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInputFixture.h"
#include "platform/touchinput/VirtualJoystick.h"
#include "platform/ui/UiFactory.h"

#include <gmock/gmock.h>

#include <vector>

namespace fo::touch::test {
namespace {

using Kind = RigInput::Kind;

// Hears what a recording would keep: the calls made from outside a frame, not the rig's own
// answers to them nor what the game writes while a frame runs.
class OutsideInput : public TouchInputTest {
protected:
    std::vector<RigInput> heard;
    Canvas* canvas = CreateCanvas(engine, "Controls");

    OutsideInput() {
        rig->onOutsideInput = [this](const RigInput& in) { heard.push_back(in); };
    }
    // The engine's teardown still lets go of touches; `heard` is gone by then.
    ~OutsideInput() override { rig->onOutsideInput = nullptr; }
    // The stick covers (100,100) to (300,300), so a touch at (250,200) lands on it, right of its
    // centre.
    void Stick() {
        GameObject* object = CreateUiObject(canvas->gameObject(), "Stick");
        UiRect::Of(*object).SetAnchored(Anchor::BottomLeft, {100, 100}, {200, 200});
        object->AddComponent<VirtualJoystick>();
    }
    std::vector<Kind> Kinds() const {
        std::vector<Kind> kinds;
        for (const auto& in : heard) {
            kinds.push_back(in.kind);
        }
        return kinds;
    }
};

TEST_F(OutsideInput, AFingerOnTheStickIsHeardOnceNotTheAxesItSets) {
    Stick();
    rig->TouchBegan(1, {250, 200});
    rig->TouchMoved(1, {200, 300});
    rig->TouchEnded(1);
    EXPECT_THAT(Kinds(),
                ::testing::ElementsAre(Kind::TouchBegan, Kind::TouchMoved, Kind::TouchEnded));
    EXPECT_EQ(heard[0].id, 1);
    EXPECT_FLOAT_EQ(heard[0].x, 250.0f);
    EXPECT_FLOAT_EQ(heard[1].y, 300.0f);
}

TEST_F(OutsideInput, WritesFromInsideAFrameAreNotHeard) {
    // The button is written in the reader's Update, so the callback stays silent although the rig
    // changes.
    Reader([](TouchInput& in) { in.SetButton(kFire, true); });
    Frames(2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(OutsideInput, ApplyingWhatWasHeardFeedsAnotherRigTheSame) {
    Stick();
    const SourceId source = rig->NewSource();
    rig->TouchBegan(2, {290, 200});
    rig->SetAxis(source, kJoystickMoveY, 0.5f);
    rig->SetButton(source, kFire, true);
    rig->SetKey(source, Key::kEscape, true);
    rig->AddAxisDelta(kJoystickMoveY, 0.25f);
    const float stickX = rig->GetAxisRaw(kJoystickMoveX);
    // Five calls, five records: the axes the stick sets in answer to the touch add none.
    ASSERT_EQ(heard.size(), 5u);

    // A second engine with the same screen, fed only the records.
    DeterministicClock otherClock;
    Engine other{otherClock};
    auto otherUi = UiSystem::Install(other);
    auto otherRig = TouchInput::Install(other);
    Canvas* otherCanvas = CreateCanvas(other, "Controls");
    GameObject* object = CreateUiObject(otherCanvas->gameObject(), "Stick");
    UiRect::Of(*object).SetAnchored(Anchor::BottomLeft, {100, 100}, {200, 200});
    object->AddComponent<VirtualJoystick>();
    for (const RigInput& in : heard) {
        otherRig->Apply(in);
    }
    EXPECT_FLOAT_EQ(otherRig->GetAxisRaw(kJoystickMoveX), stickX);
    EXPECT_FLOAT_EQ(otherRig->GetAxisRaw(kJoystickMoveY), rig->GetAxisRaw(kJoystickMoveY));
    EXPECT_TRUE(otherRig->GetButton(kFire));
    EXPECT_TRUE(otherRig->GetKey(Key::kEscape));
    // The source id comes from the first rig; the second accepts it from the records and can
    // release by it.
    otherRig->Apply(RigInput::Release(source));
    EXPECT_FALSE(otherRig->GetButton(kFire));
    // Locals are destroyed in reverse order, so without this the rig and UI would go before their
    // engine.
    other.Shutdown();
}

}  // namespace
}  // namespace fo::touch::test
