// The kit's player with the kit's soldiers and props: the player's rounds reach a soldier
// through its body parts and set off barrels, and the soldier's shots reach the player.

#include "platform/fpskit/KitFixture.h"

#include "platform/engine/Transform.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/enemies/SoldierFactory.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/fpskit/world/WorldPropFactory.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

// One rifle with known numbers and no spread makes each shot land where AimAt points, so the tests
// can reckon damage by hand. The player stands at the origin and the soldiers are placed at
// positive z.
class PlayerVsSoldierTest : public KitFixture {
protected:
    PlayerVsSoldierTest() {
        kit::WeaponSettings rifle;
        rifle.name = "Rifle";
        rifle.fireRate = 5.0f;
        rifle.magazineSize = 30;
        rifle.damage = 25.0f;
        rifle.spread = 0.0f;
        rifle.owned = true;
        kit::PlayerRigOptions options;
        options.weapons = {rifle};
        // Assigned here rather than at its declaration, because the options have to be filled in
        // first.
        p = MakePlayer(glm::vec3(0.0f), options);
    }

    // Build gets no position, so the soldier is moved into place before any frame runs. `feet` is
    // the ground point; the root is set 0.02 above it.
    kit::Soldier* Soldier(glm::vec3 feet, kit::SoldierSettings settings) {
        GameObject* root = kit::SoldierFactory::Build(engine, settings);
        root->transform().SetPosition(feet + glm::vec3(0.0f, 0.02f, 0.0f));
        root->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing the player
        return root->GetComponent<kit::Soldier>();
    }

    static kit::SoldierSettings Harmless() {
        kit::SoldierSettings s;
        // The soldier may still shoot but never hits, so the player cannot be hurt or killed while
        // a test is aiming.
        s.hitChance = 0.0f;
        return s;
    }

    PlayerHandle p;
};

TEST_F(PlayerVsSoldierTest, HoldingFireOnTheTorsoKillsTheSoldierAndItDiesOnce) {
    kit::Soldier* soldier = Soldier({0.0f, 0.0f, 10.0f}, Harmless());
    ASSERT_NE(soldier, nullptr);
    int deaths = 0;
    soldier->onDeath.AddListener([&] { ++deaths; });
    p.rig.player->AimAt({0.0f, kit::SoldierGeometry::kTorsoHeight, 10.0f});

    p.input->fireHold = true;
    Seconds(2.0);
    EXPECT_TRUE(soldier->IsDead());
    EXPECT_EQ(deaths, 1);
    // Fewer than 26 rounds left means at least five were fired, and the death must still be
    // reported only once.
    EXPECT_LT(p.rig.inventory->current()->ammoInMagazine, 30 - 4);
}

TEST_F(PlayerVsSoldierTest, AKillingHeadShotFromCloseIsReportedOnce) {
    kit::Soldier* soldier = Soldier({0.0f, 0.0f, 8.0f}, Harmless());
    int headShots = 0;
    events->headShot.AddListener([&](kit::Soldier&) { ++headShots; });
    // 60 x 2.5 = 150 damage. The live weapon is changed, so the other tests keep the rifle's 25.
    p.rig.inventory->current()->damage = 60.0f;  // x2.5 on the head: one shot kills
    p.rig.player->AimAt({0.0f, kit::SoldierGeometry::kHeadHeight, 8.0f});

    ASSERT_TRUE(p.rig.inventory->current()->TryFire());
    Frames(1);
    EXPECT_TRUE(soldier->IsDead());
    EXPECT_EQ(headShots, 1);
}

TEST_F(PlayerVsSoldierTest, ShootingABarrelBlowsItUpAndTheBlastReachesTheSoldierBeside) {
    GameObject* barrel = kit::WorldPropFactory::BuildBarrel(engine);
    barrel->transform().SetPosition({0.0f, 0.0f, 10.0f});
    // The reference turns false when the barrel is destroyed; the raw pointer could not tell and
    // must not be used after the shot.
    Ref<GameObject> barrelLeft = barrel;
    // Two units to the side of the line of fire, so the bullet misses the soldier and only the
    // blast can kill it.
    kit::Soldier* soldier = Soldier({2.0f, 0.0f, 10.0f}, Harmless());
    std::vector<std::string> sources;
    events->explosionHitEnemy.AddListener(
        [&](const std::string& source, Collider&) { sources.push_back(source); });
    Frames(1);
    p.rig.player->AimAt(barrel->transform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));

    ASSERT_TRUE(p.rig.inventory->current()->TryFire());  // 25 damage, 20 hit points
    Frames(2);
    EXPECT_FALSE(barrelLeft) << "the barrel is gone once it has blown up";
    ASSERT_FALSE(sources.empty());
    // Only the first entry is compared, as the event is raised with a collider and one blast may
    // report several.
    EXPECT_EQ(sources.front(), "Barrel");
    EXPECT_TRUE(soldier->IsDead()) << "150 blast damage two metres away";
}

TEST_F(PlayerVsSoldierTest, ASoldiersShotsTakeThePlayersHitPoints) {
    store.SetInt("Difficulty", 1);  // medium: 6 per shot
    kit::SoldierSettings sure;
    sure.hitChance = 1.0f;
    Soldier({0.0f, 0.0f, 8.0f}, sure);
    std::vector<float> reported;
    events->playerDamaged.AddListener([&](float hp) { reported.push_back(hp); });
    Seconds(4.0);
    // Stops the test before the two indexed reads if fewer than two hits came.
    ASSERT_GE(reported.size(), 2u);
    EXPECT_FLOAT_EQ(reported[0], 94.0f);
    EXPECT_FLOAT_EQ(reported[1], 88.0f);
    // Equal only if no hit points changed after the last report, so a silent loss or gain would
    // show here.
    EXPECT_FLOAT_EQ(p.rig.player->hitPoints, reported.back());
}

}  // namespace
}  // namespace fo::test
