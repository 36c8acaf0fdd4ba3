// The kit's own player gun against a soldier: bullets land on body parts, the head shot and
// the death are each counted once.

#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

class KitPlayerVsSoldier : public EnemyFixture {
protected:
    kit::Weapon* gun = nullptr;
    PlayerHandle handle;

    void SetUp() override {
        store.SetInt("Weapon_1", 1);
        store.SetInt("SlectedWeaponIndex", 1);
        handle = MakePlayer({0.0f, 0.0f, 0.0f});
        ASSERT_NE(handle.rig.inventory, nullptr);
        gun = handle.rig.inventory->current();
        ASSERT_NE(gun, nullptr);
        gun->spread = 0.0f;
    }

    // Eye height of the player above its feet.
    float EyeHeight() const {
        return handle.rig.root->FindChild("MainCamera")->transform().Position().y;
    }
};

TEST_F(KitPlayerVsSoldier, AGunAimedAtTheHeadKillsWithOneHeadShotAndOneDeath) {
    kit::SoldierSettings calm = SureShot();
    calm.hitChance = 0.0f;
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 10.0f}, 180.0f, calm);
    int deaths = 0;
    int headShots = 0;
    soldier->onDeath.AddListener([&] { ++deaths; });
    events->headShot.AddListener([&](kit::Soldier& s) { headShots += &s == soldier ? 1 : 0; });
    const float headHeight = soldier->gameObject().FindChild("Head")->transform().Position().y;
    ASSERT_NEAR(EyeHeight(), headHeight, kit::SoldierGeometry::kHeadRadius);

    handle.rig.inventory->FireFor(1.5);
    Seconds(2.0);
    EXPECT_TRUE(soldier->IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(headShots, 1);
}

TEST_F(KitPlayerVsSoldier, BodyShotsKillWithoutAHeadShot) {
    kit::SoldierSettings calm = SureShot();
    calm.hitChance = 0.0f;
    // Standing on a step 0.5 m lower puts the player's aim on the torso.
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.5f, 10.0f}, 180.0f, calm);
    Box("Step", {0.0f, 0.25f, 10.0f}, {3.0f, 0.5f, 3.0f});
    int deaths = 0;
    int headShots = 0;
    soldier->onDeath.AddListener([&] { ++deaths; });
    events->headShot.AddListener([&](kit::Soldier&) { ++headShots; });

    handle.rig.inventory->FireFor(1.5);
    Seconds(2.0);
    EXPECT_TRUE(soldier->IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(headShots, 0);
}

}  // namespace
}  // namespace fo::test
