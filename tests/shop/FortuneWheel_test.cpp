/*
 * Checks the prize wheel from the taking of a spin to the payment of its prize. A test starts a
 * turn, by chance or to a given sector, advances the engine through the turn and then compares the
 * wheel's fields, the wallet and the stored values. A turn needs a spin in the wallet, and the
 * prize arrives only when the turn has run its full time. In between, the sector is kept in the
 * store as pending, which lets a later start pay a turn that was cut short.
 */
#include "shop/FortuneWheel.h"

#include "ShopFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

#include <climits>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

namespace shop_test {
namespace {

// Wires one wheel to the buttons, labels and wallet of a shop scene. The members are made first
// and linked in the constructor, before the first frame, so the wheel never runs a frame
// half-wired.
class FortuneWheelTest : public ShopTest {
protected:
    FortuneWheel* wheel = Object("FortuneWheelManager")->AddComponent<FortuneWheel>();
    fo::Button* turn = Object("TurnButton")->AddComponent<fo::Button>();
    fo::GameObject* close = Object("CloseButton");
    fo::GameObject* prize = Object("YouGotPanel");

    FortuneWheelTest() {
        store.SetInt("TotalSpinTurns", -1);  // + the 2 of the wallet's start: 1 spin
        // The wallet's own count is set along with the stored one, so both hold -1 when the first
        // frame adds the two spins.
        wallet->spinTurns = -1;
        wheel->turnButton = turn;
        wheel->closeButton = close;
        wheel->youGotPanel = prize;
        // Hidden at the start, so finding it active later shows that the payout opened it.
        prize->SetActive(false);
        wheel->youGot = Label("YouGot");
        wheel->spinTurnCount = Label("SpinCount");
        wheel->circle = Object("Wheel");
        wheel->wallet = wallet;
        Frame();
    }

    // The extra 0.2 s carries the engine past the last step of the turn, however the steps fall.
    void FinishTurn() { engine.Advance(FortuneWheel::kTurnSeconds + 0.2); }
    // One frame of one physics step.
    void Step() { engine.AdvanceFrames(1, engine.time().fixedDeltaTime); }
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
    // The prize is random here, so the label is compared with what the wallet received, not with a
    // fixed number.
    EXPECT_EQ(wheel->youGot->text(), std::to_string(static_cast<int>(wallet->balance)));
    EXPECT_TRUE(prize->activeSelf());
    EXPECT_TRUE(close->activeSelf());
    // No spin is left after the payout, so the turn button stays disabled while the close button
    // returns.
    EXPECT_FALSE(turn->interactable());
}

TEST_F(FortuneWheelTest, ARefusedTurnKeepsThePanelLeavable) {
    wheel->TurnWheel();
    FinishTurn();
    const float paid = wallet->balance;
    // No spins remain, so this call must change nothing: no coins, no count below zero, and no
    // close button hidden for a turn that never starts.
    wheel->TurnWheel();
    FinishTurn();
    EXPECT_FLOAT_EQ(wallet->balance, paid);
    EXPECT_EQ(wallet->spinTurns, 0);
    EXPECT_TRUE(close->activeSelf());
    EXPECT_FALSE(turn->interactable());
}

// One row of the prize table. The final angle is five whole turns plus 30 degrees for each sector
// up to and including this one, negative in sign: index 2 gives -(1800 + 90) = -1890, which rests
// at -90 and pays 12000 - 2 x 1000 = 10000. Index 11 ends on a full turn and so rests at 0.
struct SectorCase {
    int index;
    float finalAngle;
    float restAngle;
    float coins;
};

TEST_F(FortuneWheelTest, EachSectorRestsAndPaysByTheTable) {
    const SectorCase cases[] = {{0, -1830.0f, -30.0f, 12000.0f},  {1, -1860.0f, -60.0f, 11000.0f},
                                {2, -1890.0f, -90.0f, 10000.0f},  {3, -1920.0f, -120.0f, 9000.0f},
                                {4, -1950.0f, -150.0f, 8000.0f},  {5, -1980.0f, -180.0f, 7000.0f},
                                {6, -2010.0f, -210.0f, 6000.0f},  {7, -2040.0f, -240.0f, 5000.0f},
                                {8, -2070.0f, -270.0f, 4000.0f},  {9, -2100.0f, -300.0f, 3000.0f},
                                {10, -2130.0f, -330.0f, 2000.0f}, {11, -2160.0f, 0.0f, 1000.0f}};
    for (const SectorCase& c : cases) {
        SCOPED_TRACE(c.index);
        wallet->AddSpinTurns(1);
        const float before = wallet->balance;
        // Puts the wheel back to zero, so each row starts alike and not from where the previous
        // one rested.
        wheel->startAngle = 0.0f;
        wheel->TurnWheelToSector(c.index);
        EXPECT_FLOAT_EQ(wheel->finalAngle, c.finalAngle);
        FinishTurn();
        EXPECT_FLOAT_EQ(wheel->startAngle, c.restAngle);
        // Rotation keeps the whole turns while startAngle has them removed, which is why the prize
        // lookup below takes the remainder by 360 first.
        EXPECT_FLOAT_EQ(wheel->Rotation(), c.finalAngle);
        EXPECT_FLOAT_EQ(wallet->balance - before, c.coins);
        EXPECT_EQ(wheel->youGot->text(), std::to_string(static_cast<int>(c.coins)));
        // The prize is the one under the pointer: the same rotation drives both.
        EXPECT_EQ(
            FortuneWheel::PrizeForRestAngle(static_cast<int>(std::fmod(wheel->Rotation(), 360.0f))),
            static_cast<int>(c.coins));
    }
}

TEST_F(FortuneWheelTest, ASecondTurnWhileOneRunsIsRefused) {
    wallet->AddSpinTurns(2);  // 3 spins
    wheel->TurnWheelToSector(0);
    engine.Advance(1.0);
    const float finalAngle = wheel->finalAngle;
    const double elapsed = wheel->currentLerpRotationTime;
    // Both ways to start a turn are tried, the random one and the one with a given sector.
    wheel->TurnWheel();
    wheel->TurnWheelToSector(5);
    EXPECT_EQ(wallet->spinTurns, 2) << "only the running turn took a spin";
    EXPECT_EQ(Stored("TotalSpinTurns"), 2);
    EXPECT_FLOAT_EQ(wheel->finalAngle, finalAngle);
    EXPECT_DOUBLE_EQ(wheel->currentLerpRotationTime, elapsed) << "the turn did not restart";
    // 0 is the sector of the running turn; the refused call must not replace it with 5.
    EXPECT_EQ(Stored("WheelPendingSector"), 0);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Warning, "another turn is refused"));
    FinishTurn();
    EXPECT_FLOAT_EQ(wallet->balance, 12000.0f) << "one prize, of the running turn";
}

// 4 s on the smoother-step curve of the turn's progress, ending on the step that completes them.
TEST_F(FortuneWheelTest, ATurnTakesFourSecondsOnTheSmootherStepCurve) {
    wheel->TurnWheelToSector(2);  // 0 to -1890
    const double step = engine.time().fixedDeltaTime;
    // Rounded rather than cut off, because a quotient just below a whole number would otherwise
    // lose a step.
    const int steps = static_cast<int>(std::lround(FortuneWheel::kTurnSeconds / step));
    int taken = 0;
    // Runs up to a time counted from the start of the turn, not for that much longer, so the rows
    // below can list plain times.
    const auto runTo = [&](double seconds) {
        while (taken < static_cast<int>(std::lround(seconds / step))) {
            Step();
            ++taken;
        }
    };
    const struct {
        double seconds;
        double eased;  // p^3 (p (6p - 15) + 10) with p = t / 4
    } points[] = {{1.0, 0.103515625}, {2.0, 0.5}, {3.0, 0.896484375}};
    // At 1 s p is 0.25: 0.015625 x (0.25 x (1.5 - 15) + 10) = 0.103515625, so the wheel stands
    // near -195.6 degrees. At 2 s it is half way, at -945.
    for (const auto& point : points) {
        runTo(point.seconds);
        EXPECT_NEAR(wheel->Rotation(), -1890.0 * point.eased, 0.05) << point.seconds << " s";
        EXPECT_TRUE(wheel->isStarted);
    }
    // Stops one step early to pin the end exactly: the turn is still running and unpaid here, and
    // the single step that follows finishes and pays it.
    runTo(FortuneWheel::kTurnSeconds - step);
    EXPECT_TRUE(wheel->isStarted) << "one step before 4 s";
    EXPECT_FLOAT_EQ(wallet->balance, 0.0f);
    Step();
    ++taken;
    EXPECT_EQ(taken, steps);
    EXPECT_FALSE(wheel->isStarted) << "the turn ends at 4 s";
    EXPECT_FLOAT_EQ(wheel->Rotation(), -1890.0f);
    EXPECT_FLOAT_EQ(wallet->balance, 10000.0f);
}

// The spin and the turn's sector are one commit, the prize and the cleared sector another: a
// kill in between leaves a turn the next start pays.
TEST_F(FortuneWheelTest, TheSpinAndThePrizeAreEachOneCommit) {
    // Setting up the fixture may have committed already, so only the difference is checked.
    int commits = store.Commits();
    wheel->TurnWheelToSector(4);
    EXPECT_EQ(store.Commits(), commits + 1);
    EXPECT_EQ(Stored("TotalSpinTurns"), 0);
    EXPECT_EQ(Stored("WheelPendingSector"), 4);
    commits = store.Commits();
    FinishTurn();
    EXPECT_EQ(store.Commits(), commits + 1);
    EXPECT_FLOAT_EQ(store.GetFloat("TotalScore"), 8000.0f);
    EXPECT_EQ(Stored("WheelPendingSector"), -1);
}

TEST_F(FortuneWheelTest, ATurnTheGameStoppedInIsPaidAtTheNextStart) {
    // Written before the new wheel and wallet are made, so they start with the data of a game
    // stopped in mid-turn.
    store.SetInt("WheelPendingSector", 9);  // spin taken, prize not paid
    store.SetFloat("TotalScore", 500.0f);
    auto* next = Object("FortuneWheelManager")->AddComponent<FortuneWheel>();
    auto* purse = Object("Data_Store")->AddComponent<Wallet>();
    next->wallet = purse;
    next->youGot = Label("YouGot");
    Frame();
    Step();
    // 500 stored plus the 3000 of sector 9. The stored total must match the wallet, or the prize
    // would be lost at the next launch.
    EXPECT_FLOAT_EQ(purse->balance, 3500.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("TotalScore"), 3500.0f);
    EXPECT_EQ(Stored("WheelPendingSector"), -1);
    EXPECT_FLOAT_EQ(next->startAngle, -300.0f) << "the wheel rests where that turn stopped";
    EXPECT_TRUE(log.Contains("paying its prize now"));
    // The pending sector is back at -1, meaning no turn is owed, so another step must add nothing.
    Step();
    EXPECT_FLOAT_EQ(purse->balance, 3500.0f) << "paid once";
}

TEST_F(FortuneWheelTest, ADamagedPendingTurnIsClearedAndPaysNothing) {
    // The lowest int is far outside the twelve sectors and cannot even be negated without
    // overflow, so it has to be refused before any arithmetic or table lookup.
    store.SetInt("WheelPendingSector", INT_MIN);
    auto* next = Object("FortuneWheelManager")->AddComponent<FortuneWheel>();
    auto* purse = Object("Data_Store")->AddComponent<Wallet>();
    next->wallet = purse;
    Frame();
    Step();
    EXPECT_FLOAT_EQ(purse->balance, 0.0f);
    EXPECT_EQ(Stored("WheelPendingSector"), -1);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "is no sector"));
}

TEST_F(FortuneWheelTest, ATurnStartsWhereTheLastOneRested) {
    // The target angle does not depend on the start: from -330 the wheel covers 1560 degrees to
    // -1890, where a turn from 0 covers 1890.
    wheel->startAngle = -330.0f;
    wheel->TurnWheelToSector(2);  // 90 degrees
    engine.AdvanceFrames(1);
    // The tolerance leaves room for the little the wheel moves in its first frame, yet a jump back
    // to 0 would fail.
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
    engine.SetTimeScale(0.0);
    // Three seconds would nearly complete the turn if the wheel counted real time; with the time
    // scale at 0 its elapsed time must not move.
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
    // A fixed seed makes the random sectors the same in each run, so the average cannot fail by
    // chance.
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

// The picture and the prize come from one angle: wherever the wheel stops, the label nearest
// the pointer (straight up from the centre) shows the coins paid; mid-turn the labels have
// moved round by the wheel's rotation.
TEST_F(FortuneWheelTest, TheLabelUnderThePointerAtRestIsThePrizePaid) {
    constexpr float kRadius = 200.0f;
    std::vector<fo::Text*> texts;
    for (float sector : FortuneWheel::kSectorAngles) {
        // The sector angle turned into the angle the wheel rests at: 90 gives -90, and 360 gives
        // 0.
        const int rest = -static_cast<int>(std::fmod(sector, 360.0f));
        fo::Text* text = Label("Prize " + std::to_string(static_cast<int>(sector)));
        text->SetText(std::to_string(FortuneWheel::PrizeForRestAngle(rest)));
        wheel->prizeLabels.push_back(&fo::UiRect::Of(text->gameObject()));
        // Kept in the same order as prizeLabels, because the search below finds an index in one
        // list and reads the text from the other.
        texts.push_back(text);
    }
    wheel->labelRadius = kRadius;
    const auto underThePointer = [&] {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < texts.size(); ++i) {
            const auto distance = [&](std::size_t k) {
                return glm::distance(wheel->prizeLabels[k]->anchoredPosition,
                                     glm::vec2(0.0f, kRadius));
            };
            nearest = distance(i) < distance(nearest) ? i : nearest;
        }
        return texts[nearest]->text();
    };
    wallet->AddSpinTurns(static_cast<int>(FortuneWheel::kSectorAngles.size()));
    // Each sector comes once, out of order, and startAngle is not reset, so the turns begin from
    // many different rest angles.
    for (int sector : {2, 7, 0, 11, 5, 9, 1, 4, 10, 3, 6, 8}) {
        SCOPED_TRACE(sector);
        const float before = wallet->balance;
        wheel->TurnWheelToSector(sector);
        engine.Advance(1.0);
        // Sampled one second into the turn: a label moved in a straight line between two places,
        // instead of round the centre, would leave the circle.
        const glm::vec2 moving = wheel->prizeLabels[0]->anchoredPosition;
        EXPECT_NEAR(glm::length(moving), kRadius, 1e-2f) << "the labels stay on their circle";
        FinishTurn();
        const int paid = static_cast<int>(wallet->balance - before);
        EXPECT_EQ(underThePointer(), std::to_string(paid));
        EXPECT_EQ(wheel->youGot->text(), std::to_string(paid));
    }
}

TEST(FortuneWheelLabels, EachPrizeLabelRestsUnderThePointer) {
    for (float sector : FortuneWheel::kSectorAngles) {
        const float rest = -(sector + FortuneWheel::kWholeTurns);
        // The label's own angle and the wheel's rest angle must cancel out to whole turns, which
        // leaves the label straight up.
        const float shown = std::fmod(FortuneWheel::LabelAngle(sector) + rest, 360.0f);
        EXPECT_NEAR(shown, 0.0f, 1e-3f) << sector;
        // The table pays from 1000 to 12000, so 13000 is no sector's prize.
        EXPECT_NE(FortuneWheel::PrizeForRestAngle(static_cast<int>(std::fmod(rest, 360.0f))),
                  13000);
    }
}

}  // namespace
}  // namespace shop_test
