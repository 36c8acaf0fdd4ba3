/*
 * Fires one precisely configured gun and follows each round from the trigger to the target, the
 * events and the ammunition count. Rounds leave either through TryFire, which answers at once, or
 * through the held or pressed fire input, which needs simulated time. The timing tests all rest on
 * the gun's ten rounds a second and its one-second reload. Targets stand straight ahead at eye
 * height, so a round without spread meets them unless range or layer prevents it.
 */
#include "platform/fpskit/weapons/Weapon.h"

#include "platform/fpskit/KitFixture.h"

#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/WeaponInventory.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

using kit::Weapon;
using kit::WeaponSettings;

// A precise test gun as the only weapon, owned and current.
WeaponSettings TestGun() {
    WeaponSettings gun;
    gun.name = "TestGun";
    gun.automatic = true;
    // Rounds per second, so at least 0.1 s passes between two of them.
    gun.fireRate = 10.0f;
    gun.magazineSize = 5;
    // Not a multiple of the magazine: 5 loaded and 7 in reserve make 12 rounds, and the second
    // reload can bring only 2.
    gun.reserveAmmo = 7;
    gun.maxReserveAmmo = 20;
    gun.reloadTime = 1.0f;
    gun.damage = 25.0f;
    gun.range = 50.0f;
    // No spread, so the round follows the aim line and hit points can be predicted.
    gun.spread = 0.0f;
    gun.owned = true;
    return gun;
}

class WeaponTest : public KitFixture {
protected:
    PlayerHandle MakeArmed(WeaponSettings setup) {
        kit::PlayerRigOptions options;
        // Replaces the default list instead of adding to it, which makes this gun entry 0 and the
        // one in hand.
        options.weapons = {setup};
        return MakePlayer(glm::vec3(0.0f), options);
    }

    // A target straight ahead at the eye's height.
    DamageTarget* AheadTarget(float z, int layer = Layer::kEnemy, glm::vec3 size = {2, 2, 1}) {
        return Target("Target", {0.0f, 1.7f, z}, size, layer);
    }

    // Call it once, before the shots to be counted. A second call would add another listener and
    // count each round twice. The returned value is still zero; the tests read the member, which
    // the listener keeps raising.
    int CountBullets() {
        bullets = 0;
        events->bulletFired.AddListener([this] { ++bullets; });
        return bullets;
    }

    int bullets = 0;
};

TEST_F(WeaponTest, ARoundHitsTheDamageableAheadAndRaisesOneBulletEvent) {
    PlayerHandle p = MakeArmed(TestGun());
    DamageTarget* target = AheadTarget(10.0f);
    CountBullets();
    Weapon& gun = *p.rig.inventory->current();

    ASSERT_TRUE(gun.TryFire());
    ASSERT_EQ(target->hits.size(), 1u);
    const kit::DamageInfo& hit = target->hits[0];
    EXPECT_FLOAT_EQ(hit.amount, 25.0f);
    EXPECT_EQ(hit.kind, kit::DamageKind::Bullet);
    EXPECT_TRUE(hit.fromPlayer);
    EXPECT_EQ(hit.sourceName, "TestGun");
    // The target is 1 m deep and centred at z = 10, so the round stops at its near face, 9.5.
    EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
    EXPECT_EQ(bullets, 1);
    EXPECT_EQ(gun.ammoInMagazine, 4);
}

TEST_F(WeaponTest, EachRoundSoundsItsFireClipAndTheReloadItsOwn) {
    PlayerHandle p = MakeArmed(TestGun());
    Weapon& gun = *p.rig.inventory->current();
    // Counts how often playback of the given clip has started so far, going by the recorded audio
    // events.
    auto played = [this](const std::string& clip) {
        int n = 0;
        for (const AudioEvent& e : audioBackend.Events(AudioEventKind::Start)) {
            n += e.clip == clip ? 1 : 0;
        }
        return n;
    };
    gun.ammoInMagazine = 2;
    gun.TryFire();
    // Twice the 0.1 s between rounds, so the second shot is not refused.
    Seconds(0.2);
    gun.TryFire();
    EXPECT_EQ(played("Gunshot"), 2);
    EXPECT_EQ(played("Reload"), 1) << "the emptied magazine reloads by itself";
}

TEST_F(WeaponTest, FireForKeepsShootingForTheCommandedTime) {
    PlayerHandle p = MakeArmed(TestGun());
    // Large enough that no reload interrupts the shooting and lowers the count.
    p.rig.inventory->current()->magazineSize = 100;
    p.rig.inventory->current()->ammoInMagazine = 100;
    CountBullets();
    // Half a second at ten a second is 5 rounds, or 6 with one at each end. The wait runs on for
    // another half second to show that the shooting stops by itself.
    p.rig.inventory->FireFor(0.5);
    Seconds(1.0);
    EXPECT_GE(bullets, 5);
    EXPECT_LE(bullets, 6);
    EXPECT_FALSE(p.rig.inventory->firingOnCommand());
}

TEST_F(WeaponTest, OutOfRangeAndWorldHitsDamageNothing) {
    PlayerHandle p = MakeArmed(TestGun());
    // Its near face is at 59.5, beyond the gun's range of 50.
    DamageTarget* far = AheadTarget(60.0f);
    CountBullets();
    ASSERT_TRUE(p.rig.inventory->current()->TryFire());
    EXPECT_TRUE(far->hits.empty());
    EXPECT_EQ(bullets, 1) << "a round that hits nothing still leaves the magazine";
}

TEST_F(WeaponTest, HoldingFireRespectsTheFireRate) {
    PlayerHandle p = MakeArmed(TestGun());
    Weapon& gun = *p.rig.inventory->current();
    gun.magazineSize = 100;
    gun.ammoInMagazine = 100;
    CountBullets();
    p.input->fireHold = true;
    Seconds(1.0);
    // One round at the start and one every 0.1 s give 10 or 11, depending on how the frames fall
    // at the end.
    EXPECT_GE(bullets, 10);
    EXPECT_LE(bullets, 11);
}

TEST_F(WeaponTest, EmptyMagazineReloadsFromReserveAfterTheReloadTime) {
    PlayerHandle p = MakeArmed(TestGun());
    Weapon& gun = *p.rig.inventory->current();
    CountBullets();
    p.input->fireHold = true;
    // The five rounds are gone after about 0.4 s, so the reload has been running for some 0.2 s.
    // The reserve still reads 7 because rounds move across only when the reload ends.
    Seconds(0.6);
    EXPECT_EQ(bullets, 5);
    EXPECT_EQ(gun.ammoInMagazine, 0);
    EXPECT_TRUE(gun.reloading());
    EXPECT_EQ(gun.reserveAmmo, 7);

    // Released so that the refilled magazine stays full and can be checked.
    p.input->fireHold = false;
    Seconds(0.5);
    EXPECT_TRUE(gun.reloading()) << "reload takes a full second";
    Seconds(0.6);
    EXPECT_FALSE(gun.reloading());
    EXPECT_EQ(gun.ammoInMagazine, 5);
    // The reload moves 5 of the 7 reserve rounds and leaves 2.
    EXPECT_EQ(gun.reserveAmmo, 2);

    // The last two reserve rounds, then nothing is left to fire.
    p.input->fireHold = true;
    // Time for 5 rounds, a reload of one second and the last 2 rounds, about 1.5 s in all. With
    // the first five that makes 12.
    Seconds(2.5);
    EXPECT_EQ(bullets, 12);
    EXPECT_EQ(gun.TotalAmmo(), 0);
    EXPECT_FALSE(gun.TryFire());
}

TEST_F(WeaponTest, ReloadOnlyWhenItHelps) {
    PlayerHandle p = MakeArmed(TestGun());
    Weapon& gun = *p.rig.inventory->current();
    EXPECT_FALSE(gun.StartReload()) << "the magazine is full";
    // Leaves the magazine at 4 of 5, so the next refusal can come only from the empty reserve.
    gun.TryFire();
    gun.reserveAmmo = 0;
    EXPECT_FALSE(gun.StartReload()) << "no reserve rounds";
}

TEST_F(WeaponTest, SemiAutomaticNeedsAPressPerRound) {
    WeaponSettings setup = TestGun();
    setup.automatic = false;
    PlayerHandle p = MakeArmed(setup);
    CountBullets();
    // Holding alone fires nothing on a semi-automatic gun; the press further down does.
    p.input->fireHold = true;
    Seconds(0.5);
    EXPECT_EQ(bullets, 0);
    p.input->firePress = true;
    Frames(1);
    p.input->firePress = false;
    Frames(1);
    EXPECT_EQ(bullets, 1);
}

TEST_F(WeaponTest, ShotgunRoundFiresEveryPelletButOneBullet) {
    WeaponSettings setup = TestGun();
    setup.pellets = 8;
    setup.spread = 3.0f;
    setup.damage = 10.0f;
    PlayerHandle p = MakeArmed(setup);
    // Wide enough for all pellets: at 4.5 m, 3 degrees of spread is about 0.24 m, against 3 m to
    // each edge.
    DamageTarget* wall = AheadTarget(5.0f, Layer::kEnemy, {6, 6, 1});
    CountBullets();
    ASSERT_TRUE(p.rig.inventory->current()->TryFire());
    EXPECT_EQ(wall->hits.size(), 8u);
    // Each pellet carries the full damage of 10, so eight of them add up to 80.
    EXPECT_FLOAT_EQ(wall->total, 80.0f);
    EXPECT_EQ(bullets, 1);
    // Spread: the pellets do not all land on one point.
    EXPECT_NE(wall->hits.front().point, wall->hits.back().point);
}

TEST_F(WeaponTest, SpreadStaysInsideItsCone) {
    WeaponSettings setup = TestGun();
    setup.pellets = 40;
    setup.spread = 2.0f;
    PlayerHandle p = MakeArmed(setup);
    DamageTarget* wall = AheadTarget(10.0f, Layer::kEnemy, {20, 20, 1});
    p.rig.inventory->current()->TryFire();
    // All pellets must land, since one that missed the wall would escape the angle check below.
    ASSERT_EQ(wall->hits.size(), 40u);
    const glm::vec3 eye = p.rig.player->AimOrigin();
    for (const auto& hit : wall->hits) {
        // The player looks along +z, so the z component of the unit vector from the eye to the hit
        // is the cosine of the angle off the aim line. The small margin below absorbs rounding.
        const float angle = glm::degrees(std::acos(glm::normalize(hit.point - eye).z));
        EXPECT_LE(angle, 2.0f + 1e-3f);
    }
}

TEST_F(WeaponTest, AircraftHitsGoToTheGameNotTheDamageModel) {
    PlayerHandle p = MakeArmed(TestGun());
    // An ordinary damage target, moved only to the aircraft layer. The layer alone sends the hit
    // to the event and keeps it from the target.
    DamageTarget* heli = AheadTarget(10.0f, Layer::kAircraft);
    std::vector<GameObject*> reported;
    events->aircraftHit.AddListener([&](GameObject& o) { reported.push_back(&o); });
    p.rig.inventory->current()->TryFire();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], &heli->gameObject());
    EXPECT_TRUE(heli->hits.empty());
}

TEST_F(WeaponTest, AmmoChangesAreReported) {
    PlayerHandle p = MakeArmed(TestGun());
    std::vector<std::pair<int, int>> ammo;
    events->ammoChanged.AddListener([&](int m, int r) { ammo.emplace_back(m, r); });
    p.rig.inventory->current()->TryFire();
    ASSERT_FALSE(ammo.empty());
    // Rounds in the magazine first, then the reserve: 5 - 1 = 4 and an untouched 7. Only the last
    // report is compared, so earlier ones do not matter.
    EXPECT_EQ(ammo.back(), std::make_pair(4, 7));
}

TEST_F(WeaponTest, TheDeadDoNotShoot) {
    PlayerHandle p = MakeArmed(TestGun());
    p.rig.player->ApplyDamage(200.0f);
    // The magazine is full and no round has been fired, so death is the only reason left to
    // refuse.
    EXPECT_FALSE(p.rig.inventory->current()->TryFire());
}

TEST_F(WeaponTest, AmmoTopUpStopsAtTheMaximum) {
    PlayerHandle p = MakeArmed(TestGun());
    Weapon& gun = *p.rig.inventory->current();
    // 7 + 10 = 17. The second 10 would make 27 and is cut to 20, yet still counts as taken because
    // some rounds fitted; the third adds nothing and returns false.
    EXPECT_TRUE(gun.AddAmmo(10));
    EXPECT_EQ(gun.reserveAmmo, 17);
    EXPECT_TRUE(gun.AddAmmo(10));
    EXPECT_EQ(gun.reserveAmmo, 20);
    EXPECT_TRUE(gun.IsAmmoFull());
    EXPECT_FALSE(gun.AddAmmo(10));
}

}  // namespace
}  // namespace fo::test
