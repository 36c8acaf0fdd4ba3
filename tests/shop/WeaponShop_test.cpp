/*
 * Exercises the weapon shop from its first launch through browsing, buying and equipping,
 * including what a later shop or level finds in the store. Opening a second shop in a test stands
 * for the next menu load: the store, wallet and panels are shared, while the entries are built
 * anew and take their state from the saved keys. Entries are indexed from 0, but the saved keys
 * use weapon numbers from 1, so entry 3 is saved as "Weapon_4".
 */
#include "shop/WeaponShop.h"

#include "ShopFixture.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponCatalog.h"
#include "platform/fpskit/weapons/WeaponInventory.h"

#include <vector>

namespace shop_test {
namespace {

// Entry indexes run from 0 to 10 and weapon numbers from 1 to 11.
constexpr int kWeapons = 11;

class WeaponShopTest : public ShopTest {
protected:
    fo::GameObject* shopPanel = Object("WeaponShopPanel");
    fo::GameObject* mainPanel = Object("MainMenuPanel");
    fo::GameObject* nextPanel = Object("LevelSelectionPanel");
    fo::GameObject* confirm = Object("ConfirmPurchasePanel");
    fo::GameObject* buy = Object("BuyButton");
    fo::GameObject* equip = Object("EquipButton");
    // These count calls to the shop's callbacks. They belong to the fixture, so they add up over
    // every shop a test opens.
    int shortOfCoins = 0;
    int interstitials = 0;
    int banners = 0;

    // Leaves only the shop panel active among the four panels, as when the player has just entered
    // the shop.
    WeaponShopTest() {
        mainPanel->SetActive(false);
        nextPanel->SetActive(false);
        confirm->SetActive(false);
    }

    // A fresh menu load: a new shop over the same store. Prices: weapon n costs n x 1000.
    WeaponShop& OpenShop() {
        auto* shop = Object("Weapopons_Statics")->AddComponent<WeaponShop>();
        for (int n = 1; n <= kWeapons; ++n) {
            ShopWeaponEntry entry;
            entry.price = 1000.0f * static_cast<float>(n);
            // Only weapon 1 starts unlocked. A saved purchase has to override this value when the
            // shop starts, which is what the reopening tests rely on.
            entry.Locked = n != 1;
            entry.weaponNumber = n;
            const std::string name = "Weapon " + std::to_string(n);
            entry.model = Object(name);
            entry.lockedTitle = Object(name + " Lock");
            entry.priceLabel = Label(name + " Price");
            entry.highlighter = Object(name + " Highlight");
            entry.highlighter->SetActive(false);
            entry.info = Object(name + " Info");
            shop->entries.push_back(entry);
        }
        shop->confirmPurchasePanel = confirm;
        shop->buyButton = buy;
        shop->equipButton = equip;
        shop->currentPanel = shopPanel;
        shop->previousPanel = mainPanel;
        shop->nextPanel = nextPanel;
        shop->wallet = wallet;
        shop->shortOfCoins = [this] { ++shortOfCoins; };
        shop->equipInterstitial = [this] { ++interstitials; };
        shop->showBanners = [this] { ++banners; };
        // Runs last because the shop reads its entries, panels and callbacks when it starts. An
        // earlier shop is not removed, so tests should read the reference returned here.
        Frame();
        return *shop;
    }

    // Returns every highlighted weapon number, so a highlight left on the previous weapon fails a
    // comparison just as a missing one does.
    std::vector<int> Highlighted(const WeaponShop& shop) const {
        std::vector<int> on;
        for (const ShopWeaponEntry& entry : shop.entries) {
            if (entry.highlighter->activeSelf()) {
                on.push_back(entry.weaponNumber);
            }
        }
        return on;
    }

    // Takes an entry index, so 3 buys weapon 4 for 4000. A failed assertion here ends only this
    // helper and not the calling test, which goes on to its own checks.
    void Buy(WeaponShop& shop, int entry) {
        shop.WeaponShow(entry);
        shop.PurchaseButton();
        ASSERT_TRUE(confirm->activeSelf());
        shop.PurchaseYes();
    }
};

// With an empty store the shop grants weapon 1 and selects it. An owned weapon shows the equip
// button in place of the buy button, and prices are written without decimals.
TEST_F(WeaponShopTest, FirstLaunchOwnsAndEquipsWeaponOne) {
    WeaponShop& shop = OpenShop();
    EXPECT_EQ(Stored("Weapon_1"), 1);
    EXPECT_EQ(Stored("SlectedWeaponIndex"), 1);
    EXPECT_EQ(Stored("RepeatOnce"), 1);
    EXPECT_EQ(shop.currentWeaponIndex, 0);
    EXPECT_TRUE(equip->activeSelf());
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_EQ(Highlighted(shop), std::vector<int>{1});
    EXPECT_TRUE(shop.entries[0].model->activeSelf());
    EXPECT_FALSE(shop.entries[1].model->activeSelf());
    EXPECT_EQ(shop.entries[1].priceLabel->text(), "2000");
    EXPECT_EQ(banners, 1);
}

// The marker is already set, so the first-run values must not be written. Otherwise the selection
// would fall back from 4 to 1 and "Weapon_1" would become 1.
TEST_F(WeaponShopTest, FirstRunValuesAreWrittenOnce) {
    store.SetInt("RepeatOnce", 1);
    store.SetInt("SlectedWeaponIndex", 4);
    store.SetInt("Weapon_4", 1);
    OpenShop();
    EXPECT_EQ(Stored("SlectedWeaponIndex"), 4);
    EXPECT_EQ(Stored("Weapon_1"), 0);
}

// What a kill right after it leaves: the first-run marker never without the values it guards.
TEST_F(WeaponShopTest, TheFirstRunMarkerCommitsWithTheValuesItGuards) {
    Frame();  // the wallet's start
    // Taken after the wallet has started, so that a commit made there is not counted as the
    // shop's.
    const int commits = store.Commits();
    OpenShop();
    EXPECT_EQ(store.Commits(), commits + 1);
    int found = 0;
    for (const fo::StoreEntry& entry : store.CommittedEntries()) {
        // Each comparison adds 0 or 1, so the total is 3 only when all three keys are among the
        // committed entries.
        found += entry.key == "RepeatOnce" || entry.key == "Weapon_1" ||
                 entry.key == "SlectedWeaponIndex";
    }
    EXPECT_EQ(found, 3);
}

TEST_F(WeaponShopTest, APurchaseIsOneCommitOfTheChargeAndTheWeapon) {
    WeaponShop& shop = OpenShop();
    SetBalance(5000.0f);
    const int commits = store.Commits();
    Buy(shop, 3);
    EXPECT_EQ(store.Commits(), commits + 1);
    // 5000 - 4000 = 1000.
    EXPECT_FLOAT_EQ(store.GetFloat("TotalScore"), 1000.0f);
    EXPECT_EQ(Stored("Weapon_4"), 1);
    // This value is 1 after buying weapon 4, so it must not be read as the number of the weapon
    // bought.
    EXPECT_EQ(Stored("UnlockedWeaponIndex"), 1);
}

// A balance equal to the price is enough for a weapon, unlike in the item store, where 500 coins
// do not buy 500 coins' worth of grenades.
TEST_F(WeaponShopTest, BalanceEqualToThePriceBuysDownToZero) {
    WeaponShop& shop = OpenShop();
    SetBalance(2000.0f);
    Buy(shop, 1);
    EXPECT_FLOAT_EQ(wallet->balance, 0.0f);
    EXPECT_EQ(Stored("Weapon_2"), 1);
    EXPECT_EQ(shortOfCoins, 0);
}

TEST_F(WeaponShopTest, BuyingWeaponFourLastsToTheNextStart) {
    WeaponShop& shop = OpenShop();
    SetBalance(5000.0f);
    Buy(shop, 3);
    EXPECT_EQ(Stored("Weapon_4"), 1);
    EXPECT_EQ(Stored("UnlockedWeaponIndex"), 1);
    EXPECT_FLOAT_EQ(wallet->balance, 1000.0f);
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(equip->activeSelf());
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_FALSE(shop.entries[3].lockedTitle->activeSelf());

    // The new entries are created locked again, so weapon 4 can be open only through its saved
    // key. Weapon 5 stays locked, which shows that the purchase opened no neighbour.
    WeaponShop& again = OpenShop();
    EXPECT_FALSE(again.entries[3].Locked);
    EXPECT_TRUE(again.entries[4].Locked);
}

// Guards the upper end of the list, where mixing up index and number would go out of range: entry
// 10 is saved as weapon 11. The neighbouring weapon 10 must keep its lock title.
TEST_F(WeaponShopTest, TheLastWeaponIsOwnedAfterItsPurchaseAndCanBeEquipped) {
    WeaponShop& shop = OpenShop();
    SetBalance(20000.0f);
    Buy(shop, kWeapons - 1);
    EXPECT_EQ(Stored("Weapon_11"), 1);

    WeaponShop& again = OpenShop();
    EXPECT_FALSE(again.entries[kWeapons - 1].Locked);
    EXPECT_TRUE(again.entries[kWeapons - 2].lockedTitle->activeSelf());
    again.WeaponShow(kWeapons - 1);
    EXPECT_FALSE(again.entries[kWeapons - 1].lockedTitle->activeSelf());
    again.EquipButton();
    EXPECT_EQ(Stored("SlectedWeaponIndex"), kWeapons);
    EXPECT_EQ(Highlighted(again), std::vector<int>{kWeapons});
}

// Stepping past either end keeps the current entry and does not wrap around.
TEST_F(WeaponShopTest, NextAndPreviousStopAtTheEnds) {
    WeaponShop& shop = OpenShop();
    shop.PreviousWeapon();
    EXPECT_EQ(shop.currentWeaponIndex, 0);
    shop.NextWeapon();
    EXPECT_EQ(shop.currentWeaponIndex, 1);
    EXPECT_TRUE(shop.entries[1].model->activeSelf());
    EXPECT_TRUE(buy->activeSelf());
    shop.WeaponShow(kWeapons - 1);
    shop.NextWeapon();
    EXPECT_EQ(shop.currentWeaponIndex, kWeapons - 1);
    shop.WeaponShow(kWeapons);  // outside the list: logged, nothing changes
    EXPECT_EQ(shop.currentWeaponIndex, kWeapons - 1);
    EXPECT_TRUE(log.Contains("outside the list"));
}

TEST_F(WeaponShopTest, EquippingEntryTwoMovesTheHighlightAndLeavesTheShop) {
    // Saved before the shop opens, because ownership is read at the start. The first-run values
    // written then must not disturb it.
    store.SetInt("Weapon_3", 1);
    WeaponShop& shop = OpenShop();
    shop.WeaponShow(2);
    shop.EquipButton();
    EXPECT_EQ(Stored("SlectedWeaponIndex"), 3);
    EXPECT_EQ(Highlighted(shop), std::vector<int>{3});
    EXPECT_TRUE(shop.entries[2].Selected);
    EXPECT_FALSE(shop.entries[0].Selected);
    EXPECT_FALSE(shopPanel->activeSelf());
    EXPECT_TRUE(nextPanel->activeSelf());
    EXPECT_EQ(interstitials, 1);

    // The next level's player starts with kit weapon 3.
    fo::GameObject* weapons = Object("Weapons");
    auto* inventory = weapons->AddComponent<fo::kit::WeaponInventory>();
    // The kit's standard order has a weapon at index 0 that the shop does not list, so the saved
    // weapon number 3 is used directly as the inventory index. All weapons are added before the
    // frame in which the inventory starts.
    for (const fo::kit::WeaponSettings& setup : fo::kit::StandardWeaponOrder()) {
        inventory->weaponOrder.emplace_back(fo::kit::AddWeapon(*weapons, setup));
    }
    Frame();
    EXPECT_EQ(inventory->currentIndex(), 3);
}

// Entry 5 is weapon 6, which is not owned. The selection stays at 1 and the shop stays open, but
// the interstitial callback is still called once.
TEST_F(WeaponShopTest, EquippingALockedWeaponEquipsNothingButStillShowsTheAd) {
    WeaponShop& shop = OpenShop();
    shop.WeaponShow(5);
    shop.EquipButton();
    EXPECT_EQ(Stored("SlectedWeaponIndex"), 1);
    EXPECT_TRUE(shopPanel->activeSelf());
    EXPECT_EQ(interstitials, 1);
}

TEST_F(WeaponShopTest, AWeaponPickedUpInALevelShowsOwnedAndEquipped) {
    // The first opening completes the first-run writes. Without it the second shop would find no
    // marker and set the selection back to weapon 1.
    OpenShop();
    // What the kit's weapon pickup stores.
    store.SetInt("Weapon_6", 1);
    store.SetInt("SlectedWeaponIndex", 6);
    WeaponShop& again = OpenShop();
    EXPECT_FALSE(again.entries[5].Locked);
    EXPECT_EQ(again.currentWeaponIndex, 5);
    EXPECT_TRUE(equip->activeSelf());
    EXPECT_EQ(Highlighted(again), std::vector<int>{6});
}

TEST_F(WeaponShopTest, ShortOfCoinsOpensTheOfferInsteadOfTheConfirmation) {
    WeaponShop& shop = OpenShop();
    // One coin below the price of weapon 2, the closest balance that must be refused.
    SetBalance(1999.0f);
    shop.WeaponShow(1);
    shop.PurchaseButton();
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_EQ(shortOfCoins, 1);
}

TEST_F(WeaponShopTest, ConfirmingAfterTheBalanceFellUnlocksNothing) {
    WeaponShop& shop = OpenShop();
    SetBalance(2000.0f);
    shop.WeaponShow(1);
    shop.PurchaseButton();
    // Lowers the balance to 1500 while the confirmation is open. PurchaseYes must compare it with
    // the price of 2000 again, since the check made by PurchaseButton no longer holds.
    wallet->SpendCoins(500.0f);
    shop.PurchaseYes();
    EXPECT_TRUE(shop.entries[1].Locked);
    EXPECT_EQ(Stored("Weapon_2"), 0);
    EXPECT_FLOAT_EQ(wallet->balance, 1500.0f);
    EXPECT_TRUE(buy->activeSelf());
}

}  // namespace
}  // namespace shop_test
