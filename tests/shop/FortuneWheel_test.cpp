/*
 * Runs a prize wheel through complete turns on the engine's clock and checks the wallet, the
 * labels and the buttons afterwards. A turn is started by TurnWheel, or by TurnWheelToSector when
 * the outcome has to be known, and engine time then carries it to rest, where the prize is paid.
 * Balances are therefore read only after advancing past the turn's length. The final test needs no
 * engine and checks the angle arithmetic alone.
 */
#include "shop/FortuneWheel.h"

#include "ShopFixture.h"
#include "platform/ui/Button.h"

#include <cmath>

namespace shop_test {
namespace {

class FortuneWheelTest : public ShopTest {
protected:
    FortuneWheel* wheel = Object("FortuneWheelManager")->AddComponent<FortuneWheel>();
    fo::Button* turn = Object("TurnButton")->AddComponent<fo::Button>();
    fo::GameObject* close = Object("CloseButton");
    fo::GameObject* prize = Object("YouGotPanel");

    FortuneWheelTest() {
        store.SetInt("TotalSpinTurns", -1);  // + the 2 of the wallet's start: 1 spin
        // The wallet already exists, so its live counter is set along with the stored one.
        wallet->spinTurns = -1;
        wheel->turnButton = turn;
        wheel->closeButton = close;
        wheel->youGotPanel = prize;
        prize->SetActive(false);
        wheel->youGot = Label("YouGot");
        wheel->spinTurnCount = Label("SpinCount");
        wheel->circle = Object("Wheel");
        wheel->wallet = wallet;
        // Runs after the wiring, so the wheel's first frame finds its fields set.
        Frame();
    }

    // The extra 0.2 s makes sure the frame that ends the turn has run.
    void FinishTurn() { engine.Advance(FortuneWheel::kTurnSeconds + 0.2); }
};

TEST_F(FortuneWheelTest, OneSpinTurnsOncePaysAndLeavesTheTurnDisabled) {
    ASSERT_EQ(wallet->spinTurns, 1);
    EXPECT_TRUE(turn->interactable());
    wheel->TurnWheel();
    EXPECT_EQ(wallet->spinTurns, 0);
    EXPECT_EQ(wheel->spinTurnCount->text(), "0");
    EXPECT_FALSE(close->activeSelf());
    EXPECT_FALSE(turn->interactable());
    FinishTurn();
    EXPECT_EQ(wheel->totalTurns, 0);
    EXPECT_GT(wallet->balance, 0.0f);
    // The sector is random, so the label is compared with the balance, which equals the prize only
    // when the wallet starts empty.
    EXPECT_EQ(wheel->youGot->text(), std::to_string(static_cast<int>(wallet->balance)));
    EXPECT_TRUE(prize->activeSelf());
    EXPECT_TRUE(close->activeSelf());
    EXPECT_FALSE(turn->interactable());
}

TEST_F(FortuneWheelTest, ARefusedTurnKeepsThePanelLeavable) {
    wheel->TurnWheel();
    FinishTurn();
    const float paid = wallet->balance;
    // No spin is left, so this call must neither pay, push the count below zero nor hide the close
    // button.
    wheel->TurnWheel();
    FinishTurn();
    EXPECT_FLOAT_EQ(wallet->balance, paid);
    EXPECT_EQ(wallet->spinTurns, 0);
    EXPECT_TRUE(close->activeSelf());
    EXPECT_FALSE(turn->interactable());
}

struct SectorCase {
    int index;
    float finalAngle;
    float restAngle;
    float coins;
};

TEST_F(FortuneWheelTest, EachSectorRestsAndPaysByTheTable) {
    // The final angle is minus the sector's angle and five whole turns: 30 degrees gives -(30 +
    // 1800) = -1830, which rests at -30. Index 11 ends on a full circle, -2160, and rests at 0.
    const SectorCase cases[] = {{11, -2160.0f, 0.0f, 1000.0f}, {0, -1830.0f, -30.0f, 12000.0f}};
    for (const SectorCase& c : cases) {
        SCOPED_TRACE(c.index);
        wallet->AddSpinTurns(1);
        const float before = wallet->balance;
        // Reset so that the second case does not start from the first one's rest.
        wheel->startAngle = 0.0f;
        wheel->TurnWheelToSector(c.index);
        EXPECT_FLOAT_EQ(wheel->finalAngle, c.finalAngle);
        FinishTurn();
        EXPECT_FLOAT_EQ(wheel->startAngle, c.restAngle);
        EXPECT_FLOAT_EQ(wheel->Rotation(), c.finalAngle);
        EXPECT_FLOAT_EQ(wallet->balance - before, c.coins);
    }
}

TEST_F(FortuneWheelTest, ATurnStartsWhereTheLastOneRested) {
    wheel->startAngle = -330.0f;
    wheel->TurnWheelToSector(2);  // 90 degrees
    engine.AdvanceFrames(1);
    // One frame in, the wheel has barely left -330; starting from 0 would fail here.
    EXPECT_NEAR(wheel->Rotation(), -330.0f, 1.0f);
    FinishTurn();
    EXPECT_FLOAT_EQ(wheel->Rotation(), -1890.0f);
    EXPECT_FLOAT_EQ(wheel->startAngle, -90.0f);
    EXPECT_FLOAT_EQ(wallet->balance, 10000.0f);
}

TEST_F(FortuneWheelTest, TheWheelHoldsStillWhileTheGameIsPaused) {
    wheel->TurnWheelToSector(5);
    engine.Advance(1.0);
    const double elapsed = wheel->currentLerpRotationTime;
    const float rotation = wheel->Rotation();
    // Engine time goes on but scaled time stands still, so neither the lerp clock nor the rotation
    // may move.
    engine.SetTimeScale(0.0);
    engine.Advance(3.0);
    EXPECT_DOUBLE_EQ(wheel->currentLerpRotationTime, elapsed);
    EXPECT_FLOAT_EQ(wheel->Rotation(), rotation);
    EXPECT_TRUE(wheel->isStarted);
    engine.SetTimeScale(1.0);
    FinishTurn();
    EXPECT_FALSE(wheel->isStarted);
    EXPECT_FLOAT_EQ(wallet->balance, 7000.0f);
}

TEST_F(FortuneWheelTest, ManySeededTurnsPayAboutTheTableAverage) {
    // A fixed seed makes the average repeatable.
    engine.random().Seed(2024u);
    constexpr int kTurns = 300;
    wallet->AddSpinTurns(kTurns);
    for (int i = 0; i < kTurns; ++i) {
        wheel->TurnWheel();
        engine.Advance(FortuneWheel::kTurnSeconds + 0.2, 0.1);
    }
    // The prizes' spread is about 3450 coins; 300 turns put the mean within 800 of 6500.
    EXPECT_NEAR(wallet->balance / kTurns, 6500.0f, 800.0f);
}

TEST(FortuneWheelLabels, EachPrizeLabelRestsUnderThePointer) {
    for (float sector : FortuneWheel::kSectorAngles) {
        const float rest = -(sector + FortuneWheel::kWholeTurns);
        // The label's own angle and the wheel's rest must cancel to a multiple of 360. For sector
        // 30 the rest is -1830, or -30 after fmod, which keeps the sign.
        const float shown = std::fmod(FortuneWheel::LabelAngle(sector) + rest, 360.0f);
        EXPECT_NEAR(shown, 0.0f, 1e-3f) << sector;
        EXPECT_NE(FortuneWheel::PrizeForRestAngle(static_cast<int>(std::fmod(rest, 360.0f))),
                  13000);
    }
}

}  // namespace
}  // namespace shop_test
