// Stored ints at their limits: reads clamp, additions saturate, nothing overflows (the debug
// build's UBSan stops the test at the first signed overflow).

#include "core/SavedInts.h"
#include "WalletFixture.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <climits>

namespace wallet_test {
namespace {

// Extreme values are put into the store or straight into a wallet's fields, and the results are
// read back after an operation. The first tests call the saved_ints helpers alone; the later ones
// run a real Wallet in a scene from the fixture. Stored values have to be set before Load, because
// the wallet reads them as it starts.
struct AddCase {
    int a;
    int b;
    int sum;
};

TEST(SavedIntsTest, AdditionsSaturateAtTheIntLimits) {
    // Covers overflow at both ends. INT_MIN plus INT_MAX is an ordinary sum, -1, and must not be
    // clamped, as numbers of opposite sign cannot overflow.
    const AddCase cases[] = {{INT_MAX - 1, 2, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX},
                             {INT_MIN, -1, INT_MIN},    {INT_MIN, INT_MIN, INT_MIN},
                             {INT_MIN, INT_MAX, -1},    {40, 2, 42}};
    for (const AddCase& c : cases) {
        EXPECT_EQ(saved_ints::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
}

TEST(SavedIntsTest, TheLevelNumberReadsWithinItsRangeAndSaysSo) {
    fo::LogCapture log;
    fo::MemoryStore store;
    const struct {
        int stored;
        int read;
    } cases[] = {{INT_MIN, -saved_ints::kMaxLevelNumber},
                 {INT_MAX, saved_ints::kMaxLevelNumber},
                 {-1, -1},
                 {0, 0},
                 {17, 17}};
    for (const auto& c : cases) {
        store.SetInt("LevelNumber", c.stored);
        EXPECT_EQ(saved_ints::ReadLevelNumber(store), c.read) << c.stored;
        // Taking one from the result must not overflow. With INT_MIN returned unclamped, this
        // subtraction would.
        EXPECT_EQ(saved_ints::ReadLevelNumber(store) - 1, c.read - 1);
    }
    // The warning quotes the stored value, not the clamped one, so the log shows what was really
    // in the store.
    EXPECT_TRUE(log.Contains(fo::LogLevel::Warning, "\"LevelNumber\" = -2147483648 lies outside"));
}

TEST_F(WalletTest, SpinsNearTheIntLimitSaturateAtTheStartGrant) {
    store.SetInt("TotalSpinTurns", INT_MAX - 1);
    Wallet& wallet = Load(kMenu);
    EXPECT_EQ(wallet.spinTurns, INT_MAX) << "INT_MAX - 1 plus the 2 start spins";
    EXPECT_EQ(store.GetInt("TotalSpinTurns"), INT_MAX);
    EXPECT_EQ(SpinsLabel(), std::to_string(INT_MAX));
    // The saturated total is an ordinary number from here on: one spin off INT_MAX leaves INT_MAX
    // - 1.
    wallet.ConsumeSpinTurns(1);
    EXPECT_EQ(store.GetInt("TotalSpinTurns"), INT_MAX - 1);

    // Set on the field directly, past the checks made on loading. Consuming at the lowest int must
    // stay there and not wrap round to a large positive count.
    wallet.spinTurns = INT_MIN;
    wallet.ConsumeSpinTurns(1);
    EXPECT_EQ(store.GetInt("TotalSpinTurns"), INT_MIN);
}

TEST_F(WalletTest, ItemCountsAtTheLimitsNeitherOverflowNorGoNegative) {
    store.SetInt("HealthBoxes", INT_MAX);
    store.SetInt("PurchaseGrenade", INT_MIN);
    Wallet& wallet = Load(kGamePlay);
    wallet.AddHealthBoxes(2);
    EXPECT_EQ(store.GetInt("HealthBoxes"), INT_MAX);
    wallet.ConsumeGrenades(1);
    EXPECT_EQ(store.GetInt("PurchaseGrenade"), INT_MIN) << "below zero: kept as it was";
    // Adding still works on a negative count, INT_MIN + 2, while consuming leaves such a count as
    // it is.
    wallet.PurchaseGrenades(2, true);
    EXPECT_EQ(store.GetInt("PurchaseGrenade"), INT_MIN + 2);
    wallet.healthBoxes = INT_MIN;
    wallet.ConsumeHealthBoxes(1);
    EXPECT_EQ(wallet.healthBoxes, INT_MIN);
}

// A coin change writes the balance and the high score; both go in one commit.
TEST_F(WalletTest, EachOperationIsOneCommit) {
    Wallet& wallet = Load(kMenu);
    // Commits are compared with a count taken just before each operation, since loading the scene
    // may have made some of its own.
    int commits = store.Commits();
    wallet.AddCoins(500.0f);
    EXPECT_EQ(store.Commits(), commits + 1);
    EXPECT_EQ(store.GetFloat("HighScore"), 500.0f);
    commits = store.Commits();
    wallet.PurchaseHealthBoxes(2, false);
    EXPECT_EQ(store.Commits(), commits + 1);
    // 500 coins less 200 for the two boxes. The balance and the box count must both arrive in the
    // single commit checked above.
    EXPECT_EQ(store.GetFloat("TotalScore"), 300.0f);
    EXPECT_EQ(store.GetInt("HealthBoxes"), 2);
}

}  // namespace
}  // namespace wallet_test
