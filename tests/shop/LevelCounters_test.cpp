// The level's grenade counter and ammunition label, fed by the kit's events.
#include "ShopFixture.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/weapons/GrenadeWeapon.h"
#include "platform/fpskit/weapons/WeaponCatalog.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "shop/AmmoLabel.h"
#include "shop/GrenadeCounter.h"

namespace shop_test {
namespace {

// Sets up a kit inventory holding a single grenade weapon, whose ammunition is compared with the
// wallet's count. No frame runs in the constructor, so a test can still put a grenade count in the
// store and have the wallet load it in the first frame.
class LevelCountersTest : public ShopTest {
protected:
    fo::kit::KitEvents* events = Object("KitEvents")->AddComponent<fo::kit::KitEvents>();
    fo::GameObject* weapons = Object("Weapons");
    fo::kit::WeaponInventory* inventory = weapons->AddComponent<fo::kit::WeaponInventory>();
    fo::kit::GrenadeWeapon* grenades = nullptr;

    LevelCountersTest() {
        fo::kit::WeaponSettings grenade;
        grenade.name = "Grenade";
        grenade.kind = fo::kit::WeaponKind::Grenade;
        grenade.owned = true;
        // The cast is unchecked and relies on the kind set above being Grenade.
        grenades = static_cast<fo::kit::GrenadeWeapon*>(fo::kit::AddWeapon(*weapons, grenade));
        inventory->weaponOrder.emplace_back(grenades);
    }
};

// The counter is given no label and has to find it by its tag during the first frame. After the
// throw no frame is run, so the wallet, the kit's ammunition and the label must all go from 3 to 2
// inside the Invoke call. The spending handler has to come first, or the counter would read the
// old count.
TEST_F(LevelCountersTest, AThrownGrenadeUpdatesTheWalletAndTheCounter) {
    store.SetInt("PurchaseGrenade", 3);
    // The game's kit bindings spend the grenade; they are bound before the counter.
    fo::Subscription spend =
        events->grenadeThrown.Subscribe([this] { wallet->ConsumeGrenades(1); });
    fo::Text* label = Label("GrenadeCount");
    label->gameObject().SetTag(GrenadeCounter::kLabelTag);
    auto* counter = Object("GrenadCount")->AddComponent<GrenadeCounter>();
    counter->wallet = wallet;
    Frame();
    EXPECT_EQ(label->text(), "3");
    EXPECT_EQ(grenades->ammo(), 3);
    events->grenadeThrown.Invoke();
    EXPECT_EQ(wallet->grenades, 2);
    EXPECT_EQ(grenades->ammo(), 2);
    EXPECT_EQ(label->text(), "2");
    EXPECT_TRUE(log.Contains("Code in Update Grenad Metho"));
}

// Covers changes that raise no event: the counter must notice them by itself when a frame runs.
// The count goes 3 - 1 = 2, then 2 + 2 = 4, and the kit's ammunition follows each time.
TEST_F(LevelCountersTest, ARocketOrAGrantShowsTheNewGrenadeCountInTheNextFrame) {
    store.SetInt("PurchaseGrenade", 3);
    fo::Text* label = Label("GrenadeCount");
    auto* counter = Object("GrenadCount")->AddComponent<GrenadeCounter>();
    counter->wallet = wallet;
    counter->label = label;
    Frame();
    ASSERT_EQ(label->text(), "3");
    // The rocket launcher spends through the wallet, with no grenade-thrown news.
    wallet->ConsumeGrenades(1);
    Frame();
    EXPECT_EQ(label->text(), "2");
    EXPECT_EQ(grenades->ammo(), 2);
    wallet->PurchaseGrenades(2, true);
    Frame();
    EXPECT_EQ(label->text(), "4");
    EXPECT_EQ(grenades->ammo(), 4);
}

// A missing label costs only the display. The message is logged and the stored 4 still reaches the
// weapon.
TEST_F(LevelCountersTest, WithoutATaggedLabelTheCounterSaysSoAndStillFeedsTheKit) {
    store.SetInt("PurchaseGrenade", 4);
    auto* counter = Object("GrenadCount")->AddComponent<GrenadeCounter>();
    counter->wallet = wallet;
    Frame();
    EXPECT_TRUE(log.Contains("no text tagged"));
    EXPECT_EQ(grenades->ammo(), 4);
}

TEST_F(LevelCountersTest, AmmoShowsMagazineAndReserveOrTheReserveAlone) {
    fo::Text* text = Label("AmmoText");
    auto* ammo = text->gameObject().AddComponent<AmmoLabel>();
    Frame();
    EXPECT_EQ(ammo->oldAmmo, 0);
    events->ammoChanged.Invoke(12, 48);
    EXPECT_EQ(text->text(), "12 / 48");
    EXPECT_EQ(ammo->oldAmmo, 12);
    EXPECT_EQ(ammo->oldAmmo2, 48);
    // Changing the flag does not redraw the text, so UpdateAmmo is called to show the reserve of
    // 48 alone.
    ammo->showMags = false;
    ammo->UpdateAmmo();
    EXPECT_EQ(text->text(), "48");
}

TEST_F(LevelCountersTest, ReenablingTheAmmoLabelShowsAfresh) {
    fo::Text* text = Label("AmmoText");
    auto* ammo = text->gameObject().AddComponent<AmmoLabel>();
    Frame();
    events->ammoChanged.Invoke(7, 21);
    text->gameObject().SetActive(false);
    // Changed while the label is inactive, so the new text can only come from the activation
    // below, with no frame run. The 5 is this field's value and the 21 is the reserve kept from
    // the earlier event.
    ammo->roundsInMagazine = 5;
    text->gameObject().SetActive(true);
    EXPECT_EQ(text->text(), "5 / 21");
}

}  // namespace
}  // namespace shop_test
