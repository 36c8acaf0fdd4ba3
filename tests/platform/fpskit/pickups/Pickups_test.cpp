/*
 * Checks what the player gains from health and weapon pickups and whether the pickup is gone
 * afterwards. The tests place pickups in a running scene, then either press the use control or
 * bring the player into contact, and read the outcome from the player, the inventory, the saved
 * values and the kit's events. Listeners are added before the frames run, because a pickup reports
 * while it is being taken and its object may be gone once the frames return.
 */
#include "platform/fpskit/pickups/HealthPickup.h"
#include "platform/fpskit/pickups/WeaponPickup.h"

#include "platform/fpskit/KitFixture.h"

#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

using kit::HealthPickup;
using kit::WeaponPickup;

class PickupTest : public KitFixture {
protected:
    PlayerHandle p = MakePlayer();
    kit::Player& player() { return *p.rig.player; }

    // Position, tag and trigger are in place before T is added; the caller then sets T's own
    // fields before running a frame. `usable` decides the tag alone: without it the use control
    // passes the item by, yet a health pickup is still taken by touch.
    template <typename T>
    T* Item(const std::string& name, glm::vec3 at, bool usable = true) {
        GameObject* object = engine.CreateObject(name);
        object->transform().SetPosition(at);
        if (usable) {
            object->SetTag("Usable");
        }
        auto* trigger = object->AddComponent<SphereCollider>();
        trigger->SetTrigger(true);
        trigger->SetRadius(0.5f);
        return object->AddComponent<T>();
    }

    // One press of the use control.
    void PressUse() {
        // Down for one frame and up for one, so a second call in the same test is a new press
        // rather than one long hold.
        p.input->useHold = true;
        Frames(1);
        p.input->useHold = false;
        Frames(1);
    }

    int Played(const std::string& clip) const {
        // Counts over the backend's whole record, so a test after one new sound has to compare
        // with an earlier count.
        int count = 0;
        for (const AudioEvent& e : audioBackend.Events(AudioEventKind::Start)) {
            count += e.clip == clip ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PickupTest, HealthPickupHealsAndGoes) {
    std::vector<bool> taken;
    events->healthPickupTaken.AddListener([&](bool healed) { taken.push_back(healed); });
    // 100 - 40 leaves 60, and the pickup's 25 make the 85 expected below.
    player().ApplyDamage(40.0f);
    auto* box = Item<HealthPickup>("Medkit", {0.0f, 1.0f, 1.0f});
    // With touch off, only the use press can take the box.
    box->pickOnTouch = false;
    PressUse();
    EXPECT_FLOAT_EQ(player().hitPoints, 85.0f);
    EXPECT_EQ(taken, (std::vector<bool>{true}));
    EXPECT_EQ(engine.Find("Medkit"), nullptr);
}

TEST_F(PickupTest, HealthPickupAtFullHealthReportsItAndStillGoes) {
    std::vector<bool> taken;
    events->healthPickupTaken.AddListener([&](bool healed) { taken.push_back(healed); });
    auto* box = Item<HealthPickup>("Medkit", {0.0f, 1.0f, 1.0f});
    box->pickOnTouch = false;
    PressUse();
    EXPECT_FLOAT_EQ(player().hitPoints, 100.0f);
    EXPECT_EQ(taken, (std::vector<bool>{false}));
    EXPECT_EQ(engine.Find("Medkit"), nullptr);
}

TEST_F(PickupTest, HealthPickupIsTakenOnTouchOnce) {
    int taken = 0;
    events->healthPickupTaken.AddListener([&](bool) { ++taken; });
    player().ApplyDamage(50.0f);
    // Untagged, so contact is the only way to take it.
    Item<HealthPickup>("Medkit", {0.0f, 1.0f, 3.0f}, false);
    p.input->moveY = 1.0f;
    Seconds(1.5);
    EXPECT_EQ(taken, 1);
    EXPECT_FLOAT_EQ(player().hitPoints, 75.0f);
}

TEST_F(PickupTest, TeleportingOntoAHealthPickupTakesIt) {
    int taken = 0;
    events->healthPickupTaken.AddListener([&](bool) { ++taken; });
    Item<HealthPickup>("Medkit", {10.0f, 1.0f, 10.0f}, false);
    Frames(2);
    EXPECT_EQ(taken, 0);
    // The jump skips the space between, so the contact has to be noticed on arrival, without a
    // walk into the trigger.
    player().Teleport({10.0f, 0.95f, 10.0f});
    Frames(2);
    EXPECT_EQ(taken, 1);
}

TEST_F(PickupTest, UseFindsOnlyUsableEnabledPickupsInReach) {
    int used = 0;
    events->weaponPickupUsed.AddListener([&](WeaponPickup&) { ++used; });
    // Each of the three fails on one count: six units away, no tag, disabled. Enabling the last
    // then gives exactly one use, which shows it was in reach before.
    Item<WeaponPickup>("Far", {0.0f, 1.0f, 6.0f})->weaponNumber = 3;
    Item<WeaponPickup>("Untagged", {0.0f, 1.0f, 1.0f}, false)->weaponNumber = 3;
    auto* locked = Item<WeaponPickup>("Locked", {1.0f, 1.0f, 0.0f});
    locked->weaponNumber = 3;
    locked->SetEnabled(false);
    PressUse();
    EXPECT_EQ(used, 0);
    EXPECT_FALSE(p.rig.inventory->WeaponAt(3)->owned);

    locked->SetEnabled(true);
    PressUse();
    EXPECT_EQ(used, 1);
}

TEST_F(PickupTest, AnUnownedWeaponIsAddedEquippedAndSaved) {
    std::vector<WeaponPickup::Result> results;
    events->weaponPickupUsed.AddListener(
        [&](WeaponPickup& pickup) { results.push_back(pickup.lastResult()); });
    auto* pickup = Item<WeaponPickup>("Shotgun", {0.0f, 1.0f, 1.0f});
    pickup->weaponNumber = 3;
    PressUse();
    EXPECT_EQ(results, (std::vector<WeaponPickup::Result>{WeaponPickup::Result::Added}));
    EXPECT_TRUE(p.rig.inventory->WeaponAt(3)->owned);
    EXPECT_EQ(p.rig.inventory->currentIndex(), 3);
    EXPECT_EQ(store.GetInt("Weapon_3"), 1);
    // Keys are matched letter for letter, so this spelling has to stay the one the index is stored
    // under.
    EXPECT_EQ(store.GetInt("SlectedWeaponIndex"), 3);
    EXPECT_EQ(engine.Find("Shotgun"), nullptr);
}

TEST_F(PickupTest, AnOwnedWeaponIsToppedUpOrAtFullAmmunitionOnlySounds) {
    std::vector<WeaponPickup::Result> results;
    events->weaponPickupUsed.AddListener(
        [&](WeaponPickup& pickup) { results.push_back(pickup.lastResult()); });
    kit::Weapon& sidearm = *p.rig.inventory->WeaponAt(0);
    // Room for 10 rounds against the 30 offered: the reserve stops at its maximum, and the pickup
    // goes although 20 rounds did not fit.
    sidearm.reserveAmmo = sidearm.maxReserveAmmo - 10;

    auto* ammo = Item<WeaponPickup>("Ammo", {0.0f, 1.0f, 1.0f});
    ammo->weaponNumber = 0;
    ammo->ammo = 30;
    PressUse();
    EXPECT_EQ(sidearm.reserveAmmo, sidearm.maxReserveAmmo);
    EXPECT_EQ(engine.Find("Ammo"), nullptr);

    auto* more = Item<WeaponPickup>("MoreAmmo", {0.0f, 1.0f, 1.0f});
    more->weaponNumber = 0;
    const int fullSounds = Played(more->fullClip);
    PressUse();
    EXPECT_NE(engine.Find("MoreAmmo"), nullptr) << "a full weapon leaves the pickup in place";
    EXPECT_FALSE(more->taken());
    EXPECT_EQ(Played(more->fullClip), fullSounds + 1);
    EXPECT_EQ(results, (std::vector<WeaponPickup::Result>{WeaponPickup::Result::ToppedUp,
                                                          WeaponPickup::Result::Full}));
}

}  // namespace
}  // namespace fo::test
