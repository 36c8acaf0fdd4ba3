/*
 * Checks which weapons the player owns, which one is in hand and how the inventory shows and
 * announces it. The path runs from stored keys and rig options, through setup when the player is
 * made, to selection by index, cycling or loss of the current weapon. Tests therefore write their
 * keys first and create the player afterwards. The fire buttons are the exception: their mode key
 * is read while the level runs, so it can change between frames.
 */
#include "platform/fpskit/weapons/WeaponInventory.h"

#include "platform/fpskit/KitFixture.h"

#include "platform/fpskit/weapons/GrenadeWeapon.h"
#include "platform/fpskit/weapons/RemoteDetonator.h"
#include "platform/fpskit/weapons/Weapon.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace fo::test {
namespace {

using kit::WeaponInventory;

class InventoryTest : public KitFixture {
protected:
    // The standard order: 0 kit slot (owned), 1..11 shop weapons, 12 grenade (owned).
    PlayerHandle Level() { return MakePlayer(); }

    // A stored 1 grants the weapon, 0 takes it away, and other values leave the configured
    // ownership as it was.
    void Own(int n, int value) { store.SetInt(fmt::format("Weapon_{}", n), value); }
    // Collects indices in weapon order, so the result is ascending and can be compared with a
    // plain list.
    static std::vector<int> Owned(const WeaponInventory& inventory) {
        std::vector<int> owned;
        for (int i = 0; i < static_cast<int>(inventory.weaponOrder.size()); ++i) {
            if (inventory.WeaponAt(i)->owned) {
                owned.push_back(i);
            }
        }
        return owned;
    }
};

TEST_F(InventoryTest, LevelStartTakesOwnershipAndTheStartWeaponFromTheKeys) {
    Own(1, 1);
    Own(3, 1);
    Own(5, 0);
    // The key has to be spelled exactly like this, as it is the spelling the inventory looks up.
    store.SetInt("SlectedWeaponIndex", 3);
    PlayerHandle p = Level();
    WeaponInventory& inventory = *p.rig.inventory;
    // 0 and 12 are owned by configuration, 1 and 3 through their keys, and the zero keeps 5 out,
    // which makes the four carried weapons checked below.
    EXPECT_EQ(Owned(inventory), (std::vector<int>{0, 1, 3, 12}));
    EXPECT_EQ(inventory.currentIndex(), 3);
    EXPECT_EQ(inventory.CarriedCount(), 4);
    EXPECT_TRUE(inventory.current()->gameObject().activeSelf());
    EXPECT_FALSE(inventory.WeaponAt(0)->gameObject().activeSelf());
}

TEST_F(InventoryTest, KeyValuesOtherThanZeroOrOneKeepTheConfiguration) {
    kit::PlayerRigOptions options;
    // Weapon 4 is configured as owned and weapon 2 is not. The same value 7 is stored for both, so
    // each must simply keep its own setting.
    options.weapons[4].owned = true;
    Own(4, 7);
    Own(2, 7);
    PlayerHandle p = MakePlayer(glm::vec3(0.0f), options);
    EXPECT_TRUE(p.rig.inventory->WeaponAt(4)->owned);
    EXPECT_FALSE(p.rig.inventory->WeaponAt(2)->owned);
}

TEST_F(InventoryTest, AZeroKeyDisownsAConfiguredWeapon) {
    kit::PlayerRigOptions options;
    options.weapons[4].owned = true;
    // The stored zero wins over the owned flag set in the options.
    Own(4, 0);
    PlayerHandle p = MakePlayer(glm::vec3(0.0f), options);
    EXPECT_FALSE(p.rig.inventory->WeaponAt(4)->owned);
}

TEST_F(InventoryTest, AnUnownedStartWeaponFallsBackToTheFirstOwned) {
    Own(2, 1);
    store.SetInt("SlectedWeaponIndex", 6);
    PlayerHandle p = Level();
    // Weapon 2 is owned as well, but the search goes by weapon order and reaches 0 first.
    EXPECT_EQ(p.rig.inventory->currentIndex(), 0);
    EXPECT_TRUE(log.Contains("weapon 6 is not owned"));
}

TEST_F(InventoryTest, CyclingVisitsOnlyOwnedWeaponsAndWraps) {
    Own(2, 1);
    Own(7, 1);
    store.SetInt("SlectedWeaponIndex", 2);
    PlayerHandle p = Level();
    std::vector<int> visited;
    // The owned set is {0, 2, 7, 12} and 2 is in hand, so five presses give 7, 12, then round to
    // 0, 2 and 7. The frame without the press keeps each pass to a single step.
    for (int i = 0; i < 5; ++i) {
        p.input->selectNextPress = true;
        Frames(1);
        p.input->selectNextPress = false;
        Frames(1);
        visited.push_back(p.rig.inventory->currentIndex());
    }
    EXPECT_EQ(visited, (std::vector<int>{7, 12, 0, 2, 7}));
    EXPECT_TRUE(p.rig.inventory->SelectPrevious());
    EXPECT_EQ(p.rig.inventory->currentIndex(), 2);
}

TEST_F(InventoryTest, SelectingAnnouncesTheWeapon) {
    Own(1, 1);
    PlayerHandle p = Level();
    std::vector<std::string> selected;
    // Attached after the level has started, so the initial selection is not in the list.
    events->weaponSelected.AddListener([&](kit::Weapon& w) { selected.push_back(w.weaponName); });
    EXPECT_TRUE(p.rig.inventory->Select(12));
    EXPECT_FALSE(p.rig.inventory->Select(5)) << "weapon 5 is not owned";
    // The standard order ends at 12; an index past the end is refused, with no announcement and no
    // change of weapon.
    EXPECT_FALSE(p.rig.inventory->Select(40));
    EXPECT_EQ(selected, (std::vector<std::string>{"Grenade"}));
    EXPECT_EQ(p.rig.inventory->grenadeWeapon(), p.rig.inventory->current());
}

TEST_F(InventoryTest, FireButtonsFollowTheFireModeAndTheCurrentWeapon) {
    Own(11, 1);  // the remote detonator
    PlayerHandle p = Level();
    WeaponInventory& inventory = *p.rig.inventory;
    GameObject* gun = engine.CreateObject("FireButton");
    GameObject* remote = engine.CreateObject("RemoteFireButton");
    inventory.gunFireButton = gun;
    inventory.remoteFireButton = remote;
    // Makes sure entry 11 really is the detonator, because the table below depends on it.
    ASSERT_NE(dynamic_cast<kit::RemoteDetonator*>(inventory.WeaponAt(11)), nullptr);

    // With a stored 0, the button that fits the weapon in hand is shown and the other is hidden.
    // With 1, and likewise with 3, both stay hidden.
    struct Case {
        int automatic;
        int weapon;
        bool gunShown;
        bool remoteShown;
    };
    const Case cases[] = {
        {1, 0, false, false}, {1, 11, false, false}, {0, 0, true, false},
        {0, 11, false, true}, {3, 11, false, false},
    };
    for (const Case& c : cases) {
        store.SetInt("Automatic", c.automatic);
        inventory.Select(c.weapon);
        // Gives the inventory a frame to pick up the changed mode key.
        Frames(1);
        EXPECT_EQ(gun->activeSelf(), c.gunShown)
            << "Automatic " << c.automatic << " weapon " << c.weapon;
        EXPECT_EQ(remote->activeSelf(), c.remoteShown)
            << "Automatic " << c.automatic << " weapon " << c.weapon;
    }
}

TEST_F(InventoryTest, ChangeWeaponSetsTheButtonsAtOnce) {
    Own(11, 1);
    PlayerHandle p = Level();
    GameObject* gun = engine.CreateObject("FireButton");
    GameObject* remote = engine.CreateObject("RemoteFireButton");
    p.rig.inventory->gunFireButton = gun;
    p.rig.inventory->remoteFireButton = remote;
    store.SetInt("Automatic", 0);
    // No frame follows before the checks, so the buttons must be switched inside the call.
    p.rig.inventory->ChangeWeapon(11);
    EXPECT_EQ(p.rig.inventory->currentIndex(), 11);
    EXPECT_FALSE(gun->activeSelf());
    EXPECT_TRUE(remote->activeSelf());
}

TEST_F(InventoryTest, DisowningTheCurrentWeaponMovesOn) {
    Own(3, 1);
    store.SetInt("SlectedWeaponIndex", 3);
    PlayerHandle p = Level();
    p.rig.inventory->SetOwned(3, false);
    // With 3 gone, {0, 12} remain: the choice moves forward to 12 and does not return to the first
    // owned weapon.
    EXPECT_EQ(p.rig.inventory->currentIndex(), 12);
}

TEST_F(InventoryTest, TheReloadPressReloadsAPartlyEmptyMagazine) {
    PlayerHandle p = Level();
    kit::Weapon* gun = p.rig.inventory->current();
    ASSERT_NE(gun, nullptr);
    // Five rounds short with 20 in reserve. The frame that follows shows that a partly empty
    // magazine does not reload by itself; only the press starts it.
    gun->ammoInMagazine = gun->magazineSize - 5;
    gun->reserveAmmo = 20;
    Frames(1);
    EXPECT_FALSE(gun->reloading());
    p.input->reloadPress = true;
    Frames(1);
    p.input->reloadPress = false;
    EXPECT_TRUE(gun->reloading());
}

}  // namespace
}  // namespace fo::test
