// Manual fire when the weapons read the input before the input reader's frame read (as the
// kit's weapons, built before the reader, do): the aim check that runs in between must not
// eat the player's press, whatever the crosshair rests on.

#include "controls/ControlsFixture.h"
#include "platform/touchinput/InputNames.h"

#include <vector>

namespace controls::test {
namespace {

// Reads the player's fire fields in its Update; made before the player, so it runs first.
class EarlyReader : public fo::Component {
public:
    fo::Ref<InputControl> input;
    std::vector<bool> holds;
    std::vector<bool> presses;

protected:
    void Update() override {
        if (InputControl* in = input.Get()) {
            holds.push_back(in->fireHold);
            presses.push_back(in->firePress);
        }
    }
};

TEST_F(ControlsTest, AnAimCheckBetweenTheReadAndTheWeaponsKeepsTheManualPress) {
    SetAutomatic(0);
    auto* early = engine.CreateObject("Weapons")->AddComponent<EarlyReader>();
    SpawnPlayer();
    early->input = input;
    Ahead("Wall", 5, fo::Layer::kDefault);  // the aim check's verdict on a wall: stop firing
    rig->SetButton(fo::touch::kFire, true);
    Frames(4);
    rig->SetButton(fo::touch::kFire, false);
    Frames(2);
    ASSERT_EQ(early->holds.size(), 6u);
    EXPECT_EQ(early->holds, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(early->presses, (std::vector<bool>{true, false, false, false, false, false}));
}

}  // namespace
}  // namespace controls::test
