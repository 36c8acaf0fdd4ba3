// The wallet: its start, each operation with its saved key and display, the grenade start
// that no longer multiplies, refused charges, and wallets of successive scenes.

#include "WalletFixture.h"
#include "core/SavedKeys.h"

#include <ostream>
#include <string>

namespace wallet_test {
namespace {

// ---- start -------------------------------------------------------------------------------

TEST_F(WalletTest, FirstLaunchStartsEmptyWithTwoSpinsAndEveryLoadAddsTwoMore) {
    // The store is empty, so the count starts from 0 and the wallet's start adds 2.
    Wallet& wallet = Load(kMenu);
    EXPECT_EQ(wallet.balance, 0.0f);
    EXPECT_EQ(wallet.grenades, 0);
    EXPECT_EQ(wallet.healthBoxes, 0);
    EXPECT_EQ(wallet.spinTurns, 2);
    EXPECT_EQ(store.GetInt("TotalSpinTurns"), 2);
    EXPECT_EQ(SpinsLabel(), "2");
    EXPECT_EQ(CoinsLabel(), "0");

    // Each load reads the saved count and adds 2 to it: 2 becomes 4 in the gameplay scene, then 6
    // back in the menu.
    EXPECT_EQ(Load(kGamePlay).spinTurns, 4);
    EXPECT_EQ(Load(kMenu).spinTurns, 6);
    EXPECT_EQ(store.GetInt("TotalSpinTurns"), 6) << "spins persist between launches";
}

TEST_F(WalletTest, StartReloadsEveryValueFromTheStore) {
    // The values must be in the store before Load, because the wallet reads them as it starts.
    store.SetFloat("TotalScore", 1234.5f);
    store.SetFloat("HighScore", 900.0f);
    store.SetInt("HealthBoxes", 3);
    store.SetInt("PurchaseGrenade", 4);
    store.SetInt("TotalSpinTurns", 5);

    Wallet& wallet = Load(kGamePlay);
    EXPECT_EQ(wallet.balance, 1234.5f);
    EXPECT_EQ(wallet.highScore, 900.0f);
    EXPECT_EQ(wallet.healthBoxes, 3);
    EXPECT_EQ(wallet.grenades, 4);
    // The 5 saved spins plus the 2 that every start adds.
    EXPECT_EQ(wallet.spinTurns, 7);
    EXPECT_EQ(wallet.earned, 0.0f) << "earnings are per wallet, never saved";
    EXPECT_EQ(CoinsLabel(), "1234.5") << "the display fills its labels before its first frame";
    EXPECT_TRUE(log.Contains("Total Score==1234.5"));
}

// Grenades held come from "PurchaseGrenade"; the running total is never added again.
TEST_F(WalletTest, GrenadesDoNotMultiplyAcrossSceneLoads) {
    store.SetFloat("TotalScore", 1000.0f);
    Wallet& menu = Load(kMenu);
    // The item store buying 3: it raises the running total, the wallet charges and adds.
    store.SetInt("PurchaseGrenades", store.GetInt("PurchaseGrenades") + 3);
    // False means the items are not a reward, so they are charged at 100 coins each: 1000 - 3 *
    // 100 leaves 700.
    menu.PurchaseGrenades(3, false);
    EXPECT_EQ(menu.balance, 700.0f);
    EXPECT_EQ(menu.grenades, 3);

    // The loads alternate between gameplay, menu and gameplay, so both kinds of scene are shown to
    // leave the two counts alone.
    for (int load = 0; load < 3; ++load) {
        Wallet& next = Load(load % 2 ? kMenu : kGamePlay);
        EXPECT_EQ(next.grenades, 3) << "load " << load;
        EXPECT_EQ(store.GetInt("PurchaseGrenade"), 3);
        EXPECT_EQ(store.GetInt("PurchaseGrenades"), 3) << "the running total is kept as it is";
    }

    // The level-end reward: running total + 2, then a rewarded grant of 2.
    store.SetInt("PurchaseGrenades", store.GetInt("PurchaseGrenades") + 2);
    // The wallet is looked up again because the one bought from above went with its scene. True
    // makes the grant free, and the 3 grenades held become 5.
    engine.FindObjectOfType<Wallet>()->PurchaseGrenades(2, true);
    EXPECT_EQ(Load(kGamePlay).grenades, 5);
    EXPECT_EQ(store.GetInt("PurchaseGrenades"), 5);
}

TEST_F(WalletTest, AnOldSaveKeepsItsGrenadesOnLoad) {
    store.SetInt("PurchaseGrenade", 6);
    store.SetInt("PurchaseGrenades", 9);
    // Two loads in a row expose any adding up: if the running total were added at each start, 6
    // would become 15 and then 24.
    EXPECT_EQ(Load(kGamePlay).grenades, 6);
    EXPECT_EQ(Load(kGamePlay).grenades, 6);
    EXPECT_EQ(store.GetInt("PurchaseGrenades"), 9);
}

// ---- coins -------------------------------------------------------------------------------

TEST_F(WalletTest, EarningsRaiseTheHighScoreOnlyWhenTheyPassIt) {
    store.SetFloat("HighScore", 250.0f);
    Wallet& wallet = Load(kGamePlay);
    // Two earnings make 200, still under the stored record of 250. The third makes 300 and passes
    // it, so the record follows.
    wallet.AddCoins(100.0f);
    wallet.AddCoins(100.0f);
    EXPECT_EQ(wallet.earned, 200.0f);
    EXPECT_EQ(wallet.highScore, 250.0f);
    EXPECT_EQ(store.GetFloat("HighScore"), 250.0f);

    wallet.AddCoins(100.0f);
    EXPECT_EQ(wallet.highScore, 300.0f);
    EXPECT_EQ(store.GetFloat("HighScore"), 300.0f);
    // The balance began at 0 in an empty store, so here it equals the earnings. The two part as
    // soon as a wallet starts with saved coins.
    EXPECT_EQ(store.GetFloat("TotalScore"), 300.0f);
    EXPECT_EQ(CoinsLabel(), "300");
}

TEST_F(WalletTest, SpendingMoreThanHeldLeavesTheBalanceAndStillRefreshes) {
    store.SetFloat("TotalScore", 400.0f);
    Wallet& wallet = Load(kMenu);
    // A text the wallet would never write, so the label can only read 400 again if the refused
    // spend refreshed it.
    Display().coinsLabel->SetText("stale");
    // Loading already logged the same total. Clearing the log means the line found below must come
    // from the refused spend.
    log.Clear();

    EXPECT_FALSE(wallet.SpendCoins(500.0f));
    EXPECT_EQ(wallet.balance, 400.0f);
    EXPECT_EQ(store.GetFloat("TotalScore"), 400.0f);
    EXPECT_EQ(CoinsLabel(), "400") << "refreshed although nothing changed";
    EXPECT_TRUE(log.Contains("Total Score==400"));

    // The check is inclusive: a spend equal to the balance is taken and leaves exactly 0.
    EXPECT_TRUE(wallet.SpendCoins(400.0f)) << "the whole balance may be spent";
    EXPECT_EQ(store.GetFloat("TotalScore"), 0.0f);
    EXPECT_EQ(CoinsLabel(), "0");
}

// ---- purchases that charge ---------------------------------------------------------------

struct ChargeCase {
    const char* name;
    bool grenades;  // else health boxes
    float balance;
    // Whether the charge is expected to go through. The expected item count and balance are both
    // worked out from it.
    bool taken;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ChargeCase& c, std::ostream* os) {
    *os << c.name;
}

// WalletTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class ChargeTest : public WalletTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(ChargeTest, ItemsAreAddedOnlyWhenTheChargeIsTaken) {
    const ChargeCase& c = GetParam();
    store.SetFloat("TotalScore", c.balance);
    // Both items start at 1, so a purchase that changed the wrong one, or reset it, would show.
    store.SetInt("PurchaseGrenade", 1);
    store.SetInt("HealthBoxes", 1);
    Wallet& wallet = Load(kMenu);
    log.Clear();

    if (c.grenades) {
        wallet.PurchaseGrenades(3, false);
    } else {
        wallet.PurchaseHealthBoxes(3, false);
    }
    // Three items join the one held when the charge is taken, giving 4. At 100 coins each the
    // price is 300, and a refusal leaves both items and coins as they were.
    const int expectedItems = c.taken ? 4 : 1;
    const float expectedBalance = c.taken ? c.balance - 300.0f : c.balance;
    EXPECT_EQ(store.GetFloat("TotalScore"), expectedBalance);
    EXPECT_EQ(wallet.balance, expectedBalance);
    if (c.grenades) {
        EXPECT_EQ(wallet.grenades, expectedItems);
        EXPECT_EQ(store.GetInt("PurchaseGrenade"), expectedItems);
        EXPECT_EQ(wallet.healthBoxes, 1);
    } else {
        EXPECT_EQ(wallet.healthBoxes, expectedItems);
        EXPECT_EQ(store.GetInt("HealthBoxes"), expectedItems);
        EXPECT_EQ(wallet.grenades, 1);
    }
    // The check works both ways: a refusal must log a warning, and a purchase that succeeds must
    // not log one.
    EXPECT_EQ(log.Contains(fo::LogLevel::Warning, "refused"), !c.taken);
}

// The balances sit around the price of 300: above it, exactly on it, and below it, with 299 just
// one coin short. The last argument turns each case's name into the test's name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Wallet, ChargeTest,
                         ::testing::Values(ChargeCase{"GrenadesCovered", true, 1000.0f, true},
                                           ChargeCase{"GrenadesExactlyCovered", true, 300.0f, true},
                                           ChargeCase{"GrenadesRefused", true, 299.0f, false},
                                           ChargeCase{"HealthBoxesCovered", false, 1000.0f, true},
                                           ChargeCase{"HealthBoxesExactlyCovered", false, 300.0f,
                                                      true},
                                           ChargeCase{"HealthBoxesRefused", false, 250.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalletTest, RewardedItemsCostNothing) {
    // At the normal price the four items would cost 400, so 50 coins could not pay for even one.
    // The grants succeed only because the reward flag skips the charge.
    store.SetFloat("TotalScore", 50.0f);
    Wallet& wallet = Load(kMenu);
    wallet.PurchaseGrenades(2, true);
    wallet.PurchaseHealthBoxes(2, true);
    EXPECT_EQ(wallet.grenades, 2);
    EXPECT_EQ(store.GetInt("PurchaseGrenade"), 2);
    EXPECT_EQ(store.GetInt("HealthBoxes"), 2);
    EXPECT_EQ(store.GetFloat("TotalScore"), 50.0f);
}

// ---- items -------------------------------------------------------------------------------

TEST_F(WalletTest, HealthBoxesArePickedAndUsedButNeverGoBelowZero) {
    Wallet& wallet = Load(kGamePlay);
    // The store is empty, so this use happens with nothing held and has to leave 0, not -1.
    wallet.ConsumeHealthBoxes(1);
    EXPECT_EQ(wallet.healthBoxes, 0) << "none held: nothing changes";

    wallet.AddHealthBoxes(2);
    EXPECT_TRUE(log.Contains("TotalHealthPackets"));
    EXPECT_EQ(store.GetInt("HealthBoxes"), 2);
    wallet.ConsumeHealthBoxes(1);
    EXPECT_EQ(wallet.healthBoxes, 1);
    EXPECT_EQ(store.GetInt("HealthBoxes"), 1);
}

// One grenade is stored: the first use takes it and the second finds none, so the field and the
// saved count both stay at 0.
TEST_F(WalletTest, GrenadesAreUsedFromTheStoredCountAndNeverGoBelowZero) {
    store.SetInt("PurchaseGrenade", 1);
    Wallet& wallet = Load(kGamePlay);
    wallet.ConsumeGrenades(1);
    EXPECT_EQ(wallet.grenades, 0);
    EXPECT_EQ(store.GetInt("PurchaseGrenade"), 0);
    wallet.ConsumeGrenades(1);
    EXPECT_EQ(wallet.grenades, 0);
    EXPECT_EQ(store.GetInt("PurchaseGrenade"), 0);
}

TEST_F(WalletTest, SpinsHaveNoLowerBoundAndRefreshLabelAndWheel) {
    Wallet& wallet = Load(kMenu);
    // The display holds the wheel by its base type, so a cast is needed to reach the counter. Only
    // the menu scene has a wheel, which is why this test loads that one.
    auto* wheel = dynamic_cast<CountingWheel*>(Display().fortuneWheel.Get());
    ASSERT_NE(wheel, nullptr);
    // Loading the scene may already have refreshed the wheel, so refreshes are counted from here.
    const int before = wheel->refreshes;

    // The start gave 2 spins: 2 - 3 is -1, which is saved and shown as it is, and adding 4 then
    // brings it to 3.
    wallet.ConsumeSpinTurns(3);
    EXPECT_EQ(wallet.spinTurns, -1);
    EXPECT_EQ(store.GetInt("TotalSpinTurns"), -1);
    EXPECT_EQ(SpinsLabel(), "-1");
    wallet.AddSpinTurns(4);
    EXPECT_EQ(SpinsLabel(), "3");
    // One refresh for each of the two operations.
    EXPECT_EQ(wheel->refreshes, before + 2);
}

// ---- scenes ------------------------------------------------------------------------------

TEST_F(WalletTest, SuccessiveScenesShareTheBalanceThroughTheStore) {
    Wallet& menu = Load(kMenu);
    menu.AddCoins(800.0f);
    menu.SpendCoins(300.0f);
    const Wallet* menuWallet = &menu;

    Wallet& play = Load(kGamePlay);
    EXPECT_NE(&play, menuWallet) << "each scene holds its own wallet";
    // The 800 earned less the 300 spent, passed on through the store alone. Earnings are not
    // saved, so the new wallet counts them from 0.
    EXPECT_EQ(play.balance, 500.0f);
    EXPECT_EQ(play.earned, 0.0f);
    EXPECT_EQ(CoinsLabel(), "500");
}

TEST_F(WalletTest, AWalletWithoutADisplaySavesAndSkipsTheRefresh) {
    Wallet& wallet = Load(kMenu);
    // Only the wallet's link is cut. The display keeps its own, so its label can still be read to
    // show that nothing wrote to it.
    wallet.display = nullptr;
    Display().coinsLabel->SetText("stale");
    wallet.AddCoins(40.0f);
    EXPECT_EQ(store.GetFloat("TotalScore"), 40.0f);
    EXPECT_EQ(CoinsLabel(), "stale");
}

TEST_F(WalletTest, ADisplayWithoutAWalletLogsAndKeepsItsLabel) {
    Load(kMenu);
    // The opposite case: the display is asked to refresh with no wallet to read, and must report
    // it and leave the old text in place.
    Display().wallet = nullptr;
    Display().coinsLabel->SetText("stale");
    Display().UpdateCoins();
    EXPECT_EQ(CoinsLabel(), "stale");
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no wallet is handed in"));
}

// ---- display -----------------------------------------------------------------------------

TEST(CoinsStoreFormat, BalancesArePlainDecimals) {
    EXPECT_EQ(WalletDisplay::FormatBalance(0.0f), "0");
    EXPECT_EQ(WalletDisplay::FormatBalance(1500.0f), "1500");
    EXPECT_EQ(WalletDisplay::FormatBalance(250.5f), "250.5");
    // A stream's default six significant digits would turn this into 1.67772e+07.
    EXPECT_EQ(WalletDisplay::FormatBalance(16777216.0f), "16777216") << "no exponent";
}

}  // namespace
}  // namespace wallet_test
