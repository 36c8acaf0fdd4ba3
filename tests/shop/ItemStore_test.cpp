/*
 * Drives item purchases from the store component through the wallet to the stored keys, the popup
 * and the count labels. A test sets a balance, calls a purchase method and reads the results
 * straight away, without running a frame in between. A refused purchase opens the offer panel and
 * leaves the held items alone, while an accepted one charges the wallet and saves the new counts.
 */
#include "shop/ItemStore.h"

#include "ShopFixture.h"
#include "platform/ui/Image.h"
#include "shop/PurchasePopup.h"
#include "shop/ShortOfFundsPanel.h"

#include <climits>

namespace shop_test {
namespace {

class ItemStoreTest : public ShopTest {
protected:
    ItemStore* itemStore = Object("GameStore_UI")->AddComponent<ItemStore>();
    PurchasePopup* popup = Object("PurchasedPanel")->AddComponent<PurchasePopup>();
    ShortOfFundsPanel* shortOfFunds =
        Object("UnSufficient_PanelShow")->AddComponent<ShortOfFundsPanel>();
    fo::GameObject* offerPanel = Object("UnSufficientPanel");
    fo::Image* popupImage = Object("ItemImage")->AddComponent<fo::Image>();

    // The references are wired before the closing frame, so the components start with them in
    // place and the wallet has already loaded when a test body begins. A value a test writes to
    // the store afterwards is therefore not in the wallet's fields by itself.
    ItemStoreTest() {
        offerPanel->SetActive(false);
        shortOfFunds->thisPanel = offerPanel;
        popup->panel = &popup->gameObject();
        popup->gameObject().SetActive(false);
        popup->targetImage = popupImage;
        popup->itemCountText = Label("ItemCount");
        itemStore->wallet = wallet;
        itemStore->popup = popup;
        itemStore->shortOfFunds = shortOfFunds;
        itemStore->grenadeCount = Label("GrenadeCount");
        itemStore->healthBoxCount = Label("HealthBoxCount");
        Frame();
    }
};

// The balance must exceed the price, not just match it: 5 x 100 = 500 is refused at a balance of
// 500. The stored "Gernades" value is 1 although five were asked for, so it is not a quantity.
TEST_F(ItemStoreTest, FiveGrenadesNeedMoreThanTheirPrice) {
    SetBalance(500.0f);
    itemStore->PurchaseGrenades(5);
    EXPECT_TRUE(offerPanel->activeSelf());
    EXPECT_EQ(Stored("Gernades"), 1);
    EXPECT_EQ(wallet->grenades, 0);
    EXPECT_FLOAT_EQ(wallet->balance, 500.0f);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("Data_Store.Instance.totalScore ==500"));
}

// The charge leaves 600 - 500 = 100. The wallet's held count goes from 0 to 5, while the separate
// "PurchaseGrenades" total builds on its stored 2 and reaches 7.
TEST_F(ItemStoreTest, FiveGrenadesFromSixHundred) {
    SetBalance(600.0f);
    store.SetInt("PurchaseGrenades", 2);
    itemStore->PurchaseGrenades(5);
    EXPECT_FALSE(offerPanel->activeSelf());
    EXPECT_FLOAT_EQ(wallet->balance, 100.0f);
    EXPECT_EQ(wallet->grenades, 5);
    EXPECT_EQ(Stored("PurchaseGrenades"), 7);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popupImage->spriteName(), "GrenadeIcon");
    EXPECT_EQ(popup->itemCountText->text(), "5");
    EXPECT_EQ(itemStore->grenadeCount->text(), "5");
}

// A kill can keep the coins and the items only together: each purchase is one commit.
TEST_F(ItemStoreTest, EachPurchaseIsOneCommitOfTheChargeAndTheItems) {
    SetBalance(1000.0f);
    int commits = store.Commits();
    itemStore->PurchaseGrenades(3);
    EXPECT_EQ(store.Commits(), commits + 1) << "grenades";
    EXPECT_EQ(Stored("PurchaseGrenade"), 3);
    EXPECT_EQ(Stored("PurchaseGrenades"), 3);
    commits = store.Commits();
    itemStore->PurchaseHealthBoxes(2);
    EXPECT_EQ(store.Commits(), commits + 1) << "health boxes";
    EXPECT_EQ(Stored("HealthBoxes"), 2);
    // 1000 - 3 x 100 - 2 x 100 = 500, read from the store to show that both charges were saved.
    EXPECT_FLOAT_EQ(store.GetFloat("TotalScore"), 500.0f);
}

// A save holding counts at the int limit: the purchase saturates instead of overflowing.
TEST_F(ItemStoreTest, CountsAtTheIntLimitSaturate) {
    SetBalance(1000.0f);
    // The wallet's own grenade count is still 0 here, so ending at INT_MAX and not at 3 requires
    // the purchase to add to the stored count. The health box limit is set on the wallet's field
    // instead.
    store.SetInt("PurchaseGrenade", INT_MAX - 1);
    store.SetInt("PurchaseGrenades", INT_MAX);
    wallet->healthBoxes = INT_MAX;
    itemStore->PurchaseGrenades(3);
    itemStore->PurchaseHealthBoxes(2);
    EXPECT_EQ(Stored("PurchaseGrenade"), INT_MAX);
    EXPECT_EQ(Stored("PurchaseGrenades"), INT_MAX);
    EXPECT_EQ(Stored("HealthBoxes"), INT_MAX);
}

// 301 is just above the price of three boxes and leaves 1 coin, so the fourth box is refused and
// the count stays at 3.
TEST_F(ItemStoreTest, HealthBoxesBuyWithTheHealthPicture) {
    SetBalance(301.0f);
    itemStore->PurchaseHealthBoxes(3);
    EXPECT_EQ(wallet->healthBoxes, 3);
    EXPECT_EQ(popupImage->spriteName(), "HealthBoxIcon");
    itemStore->PurchaseHealthBoxes(1);
    EXPECT_TRUE(offerPanel->activeSelf());
    EXPECT_EQ(Stored("Health"), 1);
    EXPECT_EQ(wallet->healthBoxes, 3);
}

TEST_F(ItemStoreTest, CountsHoldStillWhileTheGameIsPaused) {
    SetBalance(1000.0f);
    Frame();
    EXPECT_EQ(itemStore->healthBoxCount->text(), "0");
    // At time scale 0 a frame still runs but must not refresh the label. The two added boxes
    // appear only in the first frame after the scale returns to 1.
    engine.SetTimeScale(0.0);
    wallet->AddHealthBoxes(2);
    Frame();
    EXPECT_EQ(itemStore->healthBoxCount->text(), "0");
    engine.SetTimeScale(1.0);
    Frame();
    EXPECT_EQ(itemStore->healthBoxCount->text(), "2");
}

}  // namespace
}  // namespace shop_test
