// Grenades, rockets and the remote detonator: the player's weapons that go off through Blast.

#include "platform/fpskit/KitFixture.h"

#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/GrenadeWeapon.h"
#include "platform/fpskit/weapons/PlantedCharge.h"
#include "platform/fpskit/weapons/RemoteBomb.h"
#include "platform/fpskit/weapons/RemoteDetonator.h"
#include "platform/fpskit/weapons/RemoteWeaponInput.h"
#include "platform/fpskit/weapons/Rocket.h"
#include "platform/fpskit/weapons/RocketLauncher.h"
#include "platform/fpskit/weapons/ThrownGrenade.h"
#include "platform/fpskit/weapons/WeaponInventory.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

using kit::WeaponKind;
using kit::WeaponSettings;

// Sets only kind, name and ownership and leaves the rest at the kit's defaults. The name is
// visible later: a rocket's blast is reported under "RPG".
WeaponSettings Special(WeaponKind kind, std::string name) {
    WeaponSettings setup;
    setup.kind = kind;
    setup.name = std::move(name);
    setup.owned = true;
    return setup;
}

// Each test gets a player who owns a grenade, a launcher and a remote detonator, and drives them
// either directly through TryFire or through the input the way a level would.
class ExplosivesTest : public KitFixture {
protected:
    ExplosivesTest() {
        // The order of this list fixes the numbers passed to Select: 0 is the grenade, 1 the
        // launcher, 2 the detonator.
        kit::PlayerRigOptions options;
        options.weapons = {Special(WeaponKind::Grenade, "Grenade"),
                           Special(WeaponKind::RocketLauncher, "RPG"),
                           Special(WeaponKind::RemoteDetonator, "Remote")};
        // Entries 1 and 2 stand for shop weapon numbers: owned only when saved so.
        store.SetInt("Weapon_1", 1);
        store.SetInt("Weapon_2", 1);
        // Comes after the store writes, because ownership is taken from the keys when the player
        // is set up.
        p = MakePlayer(glm::vec3(0.0f), options);
    }

    kit::WeaponInventory& inventory() { return *p.rig.inventory; }
    kit::GrenadeWeapon& grenade() { return *inventory().grenadeWeapon(); }
    // The game's side of the launcher: a grenade stock the test holds.
    static void BindGrenades(kit::RocketLauncher& launcher, int& grenades) {
        // Both callbacks hold a reference to the caller's counter, so that variable must live as
        // long as the launcher may use them. Changing it in the test restocks the launcher with no
        // further call.
        launcher.ammoSupply.count = [&grenades] { return grenades; };
        // Checks and takes in one step, and refuses at zero, so the stock can never become
        // negative.
        launcher.ammoSupply.takeOne = [&grenades] {
            if (grenades <= 0) {
                return false;
            }
            --grenades;
            return true;
        };
    }

    // Filled in the constructor body rather than by an initializer here, since the store keys have
    // to be written first.
    PlayerHandle p;
};

TEST_F(ExplosivesTest, AThrownGrenadeAnnouncesItselfOnceAndExplodesAfterItsFuse) {
    int thrown = 0;
    std::vector<std::string> reported;
    events->grenadeThrown.AddListener([&] { ++thrown; });
    events->explosionHitEnemy.AddListener(
        [&](const std::string& source, Collider&) { reported.push_back(source); });
    grenade().SetAmmo(2);
    grenade().throwSpeed = 5.0f;  // a short lob
    grenade().throwLift = 2.0f;
    // Two enemies a few metres ahead, where the grenade lands.
    DamageTarget* near = Target("EnemyA", {0.0f, 0.5f, 6.0f});
    DamageTarget* side = Target("EnemyB", {1.5f, 0.5f, 6.0f});

    ASSERT_TRUE(grenade().TryFire());
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(grenade().ammo(), 1);
    // The thrown copy is found by its name with "(Clone)" appended, and the blast later reports
    // that same name as its source.
    GameObject* object = engine.Find("Grenade(Clone)");
    ASSERT_NE(object, nullptr);
    auto* fuse = object->GetComponent<kit::ThrownGrenade>();
    ASSERT_NE(fuse, nullptr);

    // Reads the fuse length from the grenade itself, then looks 0.1 s before and 0.1 s after it
    // runs out. The fuse pointer is not touched after the second wait, because the grenade has
    // been destroyed by then.
    Seconds(fuse->fuseSeconds - 0.1);
    EXPECT_FALSE(fuse->exploded());
    EXPECT_TRUE(near->hits.empty());
    Seconds(0.2);
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(engine.Find("Grenade(Clone)"), nullptr) << "the grenade is gone after its blast";
    ASSERT_EQ(near->hits.size(), 1u);
    ASSERT_EQ(side->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].kind, kit::DamageKind::Explosion);
    EXPECT_EQ(near->hits[0].sourceName, "Grenade(Clone)");
    // One report for each of the two enemies, both within the same blast.
    EXPECT_EQ(reported, (std::vector<std::string>{"Grenade(Clone)", "Grenade(Clone)"}));
}

TEST_F(ExplosivesTest, NoGrenadesNoThrow) {
    int thrown = 0;
    events->grenadeThrown.AddListener([&] { ++thrown; });
    grenade().SetAmmo(0);
    // Tries both ways to throw, the direct call here and the held control below; neither may
    // announce a throw or create a grenade when the stock is empty.
    EXPECT_FALSE(grenade().TryFire());
    p.input->grenadeHold = true;
    Frames(2);
    EXPECT_EQ(thrown, 0);
    EXPECT_EQ(engine.Find("Grenade(Clone)"), nullptr);
}

TEST_F(ExplosivesTest, TheThrowControlThrowsOncePerPressWhateverIsInHand) {
    int thrown = 0;
    events->grenadeThrown.AddListener([&] { ++thrown; });
    grenade().SetAmmo(5);
    inventory().Select(1);  // the launcher in hand
    p.input->grenadeHold = true;
    // Holding on for 1.5 s must not repeat the throw; a new one needs the control to be let go
    // first.
    Seconds(1.5);
    EXPECT_EQ(thrown, 1);
    p.input->grenadeHold = false;
    // This frame lets the release be noticed. Without it the control would appear to be held
    // throughout, and the second throw would not come.
    Frames(1);
    p.input->grenadeHold = true;
    Frames(1);
    EXPECT_EQ(thrown, 2);
    // Two throws from five leave three, although the launcher stayed selected.
    EXPECT_EQ(grenade().ammo(), 3);
}

TEST_F(ExplosivesTest, ARocketFliesToTheFirstThingAheadAndBlastsThere) {
    int launched = 0;
    events->rocketLaunched.AddListener([&] { ++launched; });
    Box("Wall", {0.0f, 1.5f, 20.0f}, {10.0f, 3.0f, 0.5f});
    // Stands at eye height in the line of flight, with its centre 1.25 m in front of the wall's
    // near face at z = 19.75.
    DamageTarget* enemy = Target("Enemy", {0.0f, 1.7f, 18.5f});
    inventory().Select(1);
    // A cast to a reference throws if entry 1 is not the launcher, so a wrong weapon order fails
    // the test here instead of leading to a null pointer.
    auto& launcher = dynamic_cast<kit::RocketLauncher&>(*inventory().current());
    int grenades = 1;
    BindGrenades(launcher, grenades);

    ASSERT_TRUE(launcher.TryFire());
    EXPECT_EQ(launched, 1);
    // The grenade is taken from the stock at launch, not when the rocket goes off.
    EXPECT_EQ(grenades, 0);
    ASSERT_NE(engine.FindObjectOfType<kit::Rocket>(), nullptr);
    Frames(2);
    EXPECT_TRUE(enemy->hits.empty()) << "still in flight";
    Seconds(1.0);
    EXPECT_EQ(engine.FindObjectOfType<kit::Rocket>(), nullptr);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].sourceName, "RPG");
    EXPECT_EQ(launched, 1);
}

TEST_F(ExplosivesTest, TheLauncherFiresOneOfTheGrenadesPerRocketAndNothingWithout) {
    std::vector<std::pair<int, int>> shown;
    events->ammoChanged.AddListener(
        [&](int inHand, int reserve) { shown.emplace_back(inHand, reserve); });
    inventory().Select(1);
    auto& launcher = *inventory().rocketLauncher();
    // The lookup by kind and the current selection must give the same weapon, or the checks below
    // would run on a launcher that is not in hand.
    ASSERT_EQ(&launcher, inventory().current());
    EXPECT_FALSE(launcher.TryFire()) << "no supply bound: no rockets of its own";
    EXPECT_EQ(engine.FindObjectOfType<kit::Rocket>(), nullptr);

    int grenades = 0;
    BindGrenades(launcher, grenades);
    EXPECT_FALSE(launcher.TryFire()) << "no grenades, no rocket";
    EXPECT_EQ(launcher.TotalAmmo(), 0);

    // Seen by the launcher at once, as the supply bound above refers to this variable.
    grenades = 15;
    int fired = 0;
    for (int i = 0; i < 15; ++i) {
        // Counts the successes instead of asserting each one, so a single refusal shows up as a
        // total below 15.
        fired += launcher.TryFire() ? 1 : 0;
        Seconds(1.0);  // one a second
    }
    EXPECT_EQ(fired, 15) << "a launcher with 15 grenades never refuses for want of a magazine";
    EXPECT_EQ(grenades, 0);
    EXPECT_FALSE(launcher.TryFire());
    EXPECT_FALSE(launcher.AddAmmo(4)) << "a pickup adds no rockets of its own";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), std::make_pair(0, 0)) << "the label follows the grenades";
}

// The game's bomb: records the detonation command.
class FakeBomb : public Component, public kit::RemoteBomb {
public:
    // An arbitrary figure of the bomb's own: finding it again in the recorded command shows that
    // the detonator asked the bomb for its delay.
    float DetonationDelay() const override { return 0.8f; }
    // Only records the call and leaves the object alive, which is why the test can still read
    // commands through the bomb pointer after the detonation.
    void explode(float waittime) override { commands.push_back(waittime); }
    std::vector<float> commands;
};

TEST_F(ExplosivesTest, TheRemotePlantsABombAndTheNextRoundDetonatesItWithItsDelay) {
    // Registering a template under this name makes the detonator plant the game's bomb. With none
    // registered it plants the kit's own charge, as the next test shows.
    engine.templates().Add("RemoteBomb", [](Engine& e) {
        GameObject* bomb = e.CreateObject("RemoteBomb");
        bomb->AddComponent<FakeBomb>();
        return bomb;
    });
    // The detonator takes its trigger from this component in the scene, not from the player's fire
    // input.
    auto* relay =
        engine.CreateObject("RemoteWeaponButtons")->AddComponent<kit::RemoteWeaponInput>();
    inventory().Select(2);
    auto& remote = dynamic_cast<kit::RemoteDetonator&>(*inventory().current());
    std::vector<GameObject*> planted;
    events->remoteBombPlanted.AddListener([&](GameObject& bomb) { planted.push_back(&bomb); });

    p.input->fireHold = true;  // the gun fire input does not work the detonator
    Seconds(1.5);
    EXPECT_EQ(remote.plantedBomb(), nullptr);

    p.input->fireHold = false;
    relay->isFirePressed = true;
    // Pressed for a single frame, enough for one round. Held for longer, the trigger would go on
    // to detonate the bomb.
    Frames(1);
    relay->isFirePressed = false;
    GameObject* bomb = remote.plantedBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->name(), "RemoteBomb(Clone)");
    EXPECT_NEAR(bomb->transform().Position().y, 0.0f, 0.01f) << "planted on the ground";
    // Planted straight ahead of the player, who stands at the origin, so z equals the placing
    // distance.
    EXPECT_NEAR(bomb->transform().Position().z, remote.placeDistance, 0.01f);
    EXPECT_EQ(planted, (std::vector<GameObject*>{bomb})) << "announced once, with the bomb";

    // Longer than the one second between rounds, so the next press is accepted.
    Seconds(1.2);
    relay->isFirePressed = true;
    Frames(1);
    relay->isFirePressed = false;
    EXPECT_EQ(bomb->GetComponent<FakeBomb>()->commands, (std::vector<float>{0.8f}));
    // The detonator lets go of the bomb once the command is given, although the bomb's object
    // still exists.
    EXPECT_EQ(remote.plantedBomb(), nullptr);
    EXPECT_EQ(planted.size(), 1u) << "detonating plants nothing";
}

TEST_F(ExplosivesTest, WithoutABombTemplateTheKitsChargeGoesOffAfterItsDelay) {
    auto* relay = engine.CreateObject("Relay")->AddComponent<kit::RemoteWeaponInput>();
    // On the default layer, so the hit at the end also shows that the charge harms more than
    // enemies.
    DamageTarget* tank = Target("Tank", {0.0f, 0.5f, 3.0f}, {2, 1, 2}, Layer::kDefault);
    inventory().Select(2);
    auto& remote = dynamic_cast<kit::RemoteDetonator&>(*inventory().current());
    relay->isFirePressed = true;
    Seconds(1.1);  // held: plants, then one second later detonates
    relay->isFirePressed = false;
    EXPECT_EQ(remote.plantedBomb(), nullptr);
    // Looked up by type because the detonator no longer refers to the charge, which is still in
    // the scene counting down its delay.
    auto* charge = engine.FindObjectOfType<kit::PlantedCharge>();
    ASSERT_NE(charge, nullptr);
    EXPECT_TRUE(charge->detonating());
    EXPECT_TRUE(tank->hits.empty());
    // Takes the charge past its delay: it hits the tank once and removes itself.
    Seconds(1.0);
    EXPECT_EQ(tank->hits.size(), 1u);
    EXPECT_EQ(engine.FindObjectOfType<kit::PlantedCharge>(), nullptr);
}

}  // namespace
}  // namespace fo::test
