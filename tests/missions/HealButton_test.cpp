// The health-box button: heals 25 from a stored box when the player needs it, shows the
// sufficient-health note above 75 hit points, opens the short-of-funds offer without boxes,
// and keeps its count label in step with the wallet.

#include "missions/HealButton.h"

#include "core/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// Builds a small scene with a wallet, a player and a HealButton wired to a label, a note and an
// offer counter, all over an in-memory store. The tests set hit points and boxes, call the
// button's methods directly and read the results from the wallet, the scene and the store. Game
// time moves only when a test advances frames.
class HealTest : public ::testing::Test {
protected:
    fo::MemoryStore store;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    fo::LogCapture log;
    Wallet* wallet = nullptr;
    fo::kit::Player* player = nullptr;
    HealButton* heal = nullptr;
    fo::Text* count = nullptr;
    fo::GameObject* note = nullptr;
    int offers = 0;

    HealTest() {
        engine.services().Provide<fo::KeyValueStore>(&store);
        wallet = engine.CreateObject("Wallet")->AddComponent<Wallet>();
        player = engine.CreateObject("Player")->AddComponent<fo::kit::Player>();
        fo::GameObject* button = engine.CreateObject("HealButton");
        count = engine.CreateObject("HealthCount", button)->AddComponent<fo::Text>();
        note = engine.CreateObject("SufficientHealth");
        note->SetActive(false);
        heal = button->AddComponent<HealButton>();
        heal->_FPSPlayer = player;
        heal->wallet = wallet;
        heal->Healthcount = count;
        heal->sufficientHealth = note;
        heal->shortOfHealthBoxes = [this] { ++offers; };
        engine.AdvanceFrames(1);
    }
    // Shuts the engine down while the store, clock and log it was set up with still exist; members
    // are destroyed only after this body.
    ~HealTest() override { engine.Shutdown(); }

    // Adds the difference to reach n, which may be negative: going from 3 boxes to 2 adds -1. The
    // label is refreshed by hand because the wallet is changed without going through the button.
    void Boxes(int n) {
        wallet->AddHealthBoxes(n - wallet->healthBoxes);
        heal->RefreshCount();
    }
};

struct HealCase {
    float hitPoints;
    int boxes;
    float hitPointsAfter;
    int boxesAfter;
    bool noteShown;
    bool offered;
};

// Only the table tests take a parameter; the plain HealTest cases below share the scene without
// one.
class HealCases : public HealTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealCases, HealPlayer) {
    const HealCase& c = GetParam();
    Boxes(c.boxes);
    player->hitPoints = c.hitPoints;
    heal->HealPlayer();
    EXPECT_FLOAT_EQ(player->hitPoints, c.hitPointsAfter);
    EXPECT_EQ(wallet->healthBoxes, c.boxesAfter);
    EXPECT_EQ(note->activeSelf(), c.noteShown);
    EXPECT_EQ(offers, c.offered ? 1 : 0);
    // The stored "Health" entry is 1 exactly when the offer was opened, and keeps its default of 0
    // when the button healed, showed the note or did nothing.
    EXPECT_EQ(store.GetInt("Health", 0), c.offered ? 1 : 0);
    EXPECT_EQ(count->text(), std::to_string(c.boxesAfter));
}

INSTANTIATE_TEST_SUITE_P(HealButton, HealCases,
                         ::testing::Values(
                             // hit points, boxes -> hit points, boxes, note, offer
                             HealCase{50, 2, 75, 1, false, false},
                             HealCase{75, 1, 100, 0, false, false},  // exactly 75 still heals
                             HealCase{76, 3, 76, 3, true, false},    // above 75: the note only
                             HealCase{40, 0, 40, 0, false, true},    // no box: the offer
                             HealCase{0, 2, 0, 2, false, false}));   // dead: nothing

TEST_F(HealTest, TheSufficientHealthNoteGoesAfterTwoSecondsOfGameTime) {
    player->hitPoints = 90;
    heal->HealPlayer();
    EXPECT_TRUE(note->activeSelf());
    // 19 steps of 0.1 make 1.9 seconds, and two more make 2.1. Stopping on either side of 2.0
    // keeps rounding in the summed steps from deciding the result.
    engine.AdvanceFrames(19, 0.1);
    EXPECT_TRUE(note->activeSelf());
    engine.AdvanceFrames(2, 0.1);
    EXPECT_FALSE(note->activeSelf());
}

TEST_F(HealTest, PurchaseGrenadeGrantsOne) {
    // Compares with the count before the call, so the test does not depend on how many grenades a
    // new wallet holds.
    const int before = wallet->grenades;
    heal->PurchaseGrenade();
    EXPECT_EQ(wallet->grenades, before + 1);
}

TEST_F(HealTest, WithoutAPlayerNothingBreaks) {
    heal->_FPSPlayer = nullptr;
    Boxes(2);
    heal->HealPlayer();
    // No box may be spent when there is nobody to heal; the press is reported as an error in the
    // log instead.
    EXPECT_EQ(wallet->healthBoxes, 2);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no player"));
}

}  // namespace
