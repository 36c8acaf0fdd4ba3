// Barrels: hit points, the blast they set off, and chains of barrels.

#include "platform/fpskit/world/ExplosiveObject.h"
#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/world/WorldPropFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fo::test {
namespace {

// Every test builds its barrels through Barrel(), hurts or blows them, then reads what came out:
// enemySources for enemies hit, Explosions() for the sounds started, and DamageTarget::hits for
// other things in reach.
class BarrelTest : public EnemyFixture {
protected:
    // Grows by one entry per event, not per blast, so tests loop over it or read the first entry
    // instead of expecting an exact count.
    std::vector<std::string> enemySources;

    void SetUp() override {
        events->explosionHitEnemy.AddListener(
            [this](const std::string& source, Collider&) { enemySources.push_back(source); });
    }

    // The object belongs to the engine, so the returned pointer is good only while the barrel
    // lives. A test that goes on after the blast keeps a Ref to the object instead.
    kit::ExplosiveObject* Barrel(glm::vec3 at, const std::string& name = "Barrel") {
        GameObject* barrel = kit::WorldPropFactory::BuildBarrel(engine, {}, nullptr, name);
        barrel->transform().SetPosition(at);
        return barrel->GetComponent<kit::ExplosiveObject>();
    }

    // Counts blasts by their sound, over the whole test so far. A barrel that blew twice would
    // show up here as an extra start of the clip.
    int Explosions() const {
        int n = 0;
        for (const AudioEvent& e : audioBackend.Events(AudioEventKind::Start)) {
            n += e.clip == "Explosion" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(BarrelTest, ExplodesThroughBlastOnceItsHitPointsRunOut) {
    GameObject* shooter = engine.CreateObject("Shooter");
    kit::ExplosiveObject* barrel = Barrel({0.0f, 0.0f, 0.0f});
    // The Ref turns false once the object is destroyed, which the raw pointer cannot tell.
    Ref<GameObject> barrelObject = &barrel->gameObject();
    EXPECT_TRUE(barrelObject->CompareTag("Barrel"));
    kit::Soldier* soldier = MakeSoldier({2.0f, 0.0f, 0.0f});
    DamageTarget* crate = Target("Crate", {-2.0f, 0.5f, 0.0f}, glm::vec3(1.0f), Layer::kDefault);
    Frames(1);

    // A barrel starts with 20 hit points: 12 leaves 8, and the second 12 takes it below zero.
    barrel->ApplyDamage(PlayerBullet(12.0f, shooter));
    EXPECT_FALSE(barrel->exploded());
    barrel->ApplyDamage(PlayerBullet(12.0f, shooter));
    EXPECT_TRUE(barrel->exploded());

    // No frame runs between the last bullet and these checks, so the blast must do its damage
    // inside ApplyDamage itself.
    EXPECT_LT(soldier->hitPoints, 100.0f);
    ASSERT_FALSE(enemySources.empty());
    for (const std::string& source : enemySources) {
        EXPECT_EQ(source, "Barrel");
    }
    ASSERT_EQ(crate->hits.size(), 1u);
    EXPECT_EQ(crate->hits[0].sourceName, "Barrel");
    EXPECT_TRUE(crate->hits[0].fromPlayer);  // the player set it off
    EXPECT_EQ(crate->hits[0].attacker, shooter);

    // Hits on a barrel that has already blown must do nothing: the sound count and the crate's
    // hits stay at one. The object is still there to be hit because it goes away only with the
    // next frame.
    barrel->ApplyDamage(PlayerBullet(50.0f, shooter));
    Frames(1);
    EXPECT_FALSE(barrelObject);
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(crate->hits.size(), 1u);
}

TEST_F(BarrelTest, TheDamageMessageHurtsBarrelsAndThePlayer) {
    // Aircraft rounds send "Damage" with an amount up from the collider they hit.
    kit::ExplosiveObject* barrel = Barrel({0.0f, 0.0f, 0.0f});
    const float full = barrel->hitPoints;
    barrel->gameObject().SendMessageUpwards("Damage", 5.0f);
    EXPECT_FLOAT_EQ(barrel->hitPoints, full - 5.0f);
    // A double this time, where the line above sent a float: the receiver has to take both as an
    // amount.
    barrel->gameObject().SendMessageUpwards("Damage", 100.0);
    EXPECT_TRUE(barrel->exploded() || barrel->hitPoints <= 0.0f);

    PlayerHandle handle = MakePlayer({10.0f, 0.0f, 10.0f});
    kit::Player& player = *handle.rig.player;
    player.gameObject().SendMessageUpwards("Damage", 30.0f);
    EXPECT_FLOAT_EQ(player.hitPoints, 70.0f);
    // Neither message may change the 70 left from 100 after the 30 above. The one with the wrong
    // type is also logged as a warning.
    player.gameObject().SendMessageUpwards("Damage", std::string("a lot"));  // not an amount
    player.gameObject().SendMessageUpwards("Heal", 30.0f);                   // not damage
    EXPECT_FLOAT_EQ(player.hitPoints, 70.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Damage\" message"));
}

TEST_F(BarrelTest, ChainsToBarrelsInReachOneAfterTheOther) {
    kit::ExplosiveObject* first = Barrel({0.0f, 0.0f, 0.0f});
    kit::ExplosiveObject* second = Barrel({3.0f, 0.0f, 0.0f});
    kit::ExplosiveObject* distant = Barrel({30.0f, 0.0f, 0.0f});
    // Level with the midpoint of the first two barrels, 2.5 from each across the ground, so each
    // blast hits it once and its hits count the links of the chain.
    DamageTarget* crate = Target("Crate", {1.5f, 0.5f, 2.0f}, glm::vec3(1.0f), Layer::kDefault);
    Frames(1);

    first->ApplyDamage(PlayerBullet(100.0f, nullptr));
    EXPECT_TRUE(first->exploded());
    EXPECT_FALSE(second->exploded());  // waits its chain delay
    // Long enough for the chain delay to run out. Afterwards only the distant barrel's pointer is
    // read, as the other two objects may be gone.
    Seconds(0.3);
    EXPECT_EQ(Explosions(), 2);
    ASSERT_EQ(crate->hits.size(), 2u);
    EXPECT_EQ(crate->hits[1].sourceName, "Barrel");
    // Still full: at 30 away neither blast reaches it.
    EXPECT_FLOAT_EQ(distant->hitPoints, 20.0f);
    EXPECT_FALSE(distant->exploded());
}

TEST_F(BarrelTest, AnUntaggedExplosiveReportsItsName) {
    kit::ExplosiveObject* tank = Barrel({0.0f, 0.0f, 0.0f}, "FuelTank");
    // The builder tags what it makes "Barrel", and that tag is what a blast reports. It has to be
    // taken off before the object's name is used.
    tank->gameObject().SetTag("Untagged");
    MakeSoldier({2.0f, 0.0f, 0.0f});
    Frames(1);
    tank->Explode();
    ASSERT_FALSE(enemySources.empty());
    EXPECT_EQ(enemySources[0], "FuelTank");
}

TEST_F(BarrelTest, TemplatesBuildBarrelsAndMines) {
    kit::WorldPropFactory::Register(engine);
    // Instantiate finds templates by name, so Register has to come first. The copy's name gains
    // "(Clone)" while its tag stays as the template's.
    GameObject* barrel = engine.Instantiate("Barrel", {1.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    GameObject* mine = engine.Instantiate("Mine", {4.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(barrel->name(), "Barrel(Clone)");
    EXPECT_TRUE(barrel->CompareTag("Barrel"));
    EXPECT_NE(barrel->GetComponent<kit::ExplosiveObject>(), nullptr);
    EXPECT_NE(barrel->GetComponent<Collider>(), nullptr);
    ASSERT_NE(mine->GetComponent<Collider>(), nullptr);
    EXPECT_TRUE(mine->GetComponent<Collider>()->isTrigger());
}

}  // namespace
}  // namespace fo::test
