// A soldier's death: the event once, the fall, the removal, and the registry's view of it.

#include "platform/fpskit/Blast.h"
#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/fpskit/player/Player.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

// Each test kills soldiers, or in one case the player, by calling ApplyDamage directly, then reads
// the outcome from the soldier, the physics world or the registry. Checks placed right after the
// damage, with no frames in between, pin what must change inside that call: the event, the layers,
// the capsule and the live count. Checks after Seconds or Frames cover what takes time, namely the
// fall, the removal and the end of shooting.
class SoldierDeath : public EnemyFixture {};

TEST_F(SoldierDeath, DeathEventRaisedExactlyOnceHoweverItIsHit) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 8.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    int deaths = 0;
    soldier->onDeath.AddListener([&] { ++deaths; });
    Seconds(1.0);
    ASSERT_EQ(soldier->state(), kit::SoldierState::Attack);
    const int shotsBefore = soldier->ShotsFired();

    // The torso hit must leave the soldier alive, so that the legs hit is the one that raises the
    // event, before ApplyDamage returns.
    Part(*soldier, "Torso")->ApplyDamage(PlayerBullet(60.0f, &player->gameObject()));
    EXPECT_EQ(deaths, 0);
    Part(*soldier, "Legs")->ApplyDamage(PlayerBullet(100.0f, &player->gameObject()));
    EXPECT_EQ(deaths, 1);
    const float hitPointsAtDeath = soldier->hitPoints;
    // A body hit, a head hit and a blast all land after the death. A soldier that only compared
    // its hit points with zero would raise the event again for each.
    soldier->ApplyDamage(PlayerBullet(50.0f, nullptr));
    Part(*soldier, "Head")->ApplyDamage(PlayerBullet(50.0f, &player->gameObject()));
    kit::Blast(engine, {.centre = {0.0f, 1.0f, 0.0f}, .sourceName = "Grenade(Clone)"});
    // The soldier is still read after this wait, so two seconds must stay short of its removal
    // delay.
    Seconds(2.0);
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(soldier->hitPoints, hitPointsAtDeath);
    EXPECT_EQ(soldier->state(), kit::SoldierState::Dead);
    EXPECT_EQ(soldier->ShotsFired(), shotsBefore);
}

TEST_F(SoldierDeath, ACorpseIsNoLongerOnTheAimLayers) {
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 5.0f});
    const LayerMask aim =
        MaskOf(Layer::kDefault) | MaskOf(Layer::kEnemy) | MaskOf(Layer::kAircraft);
    const glm::vec3 eye{0.0f, 1.6f, 0.0f};
    auto aimed = physics.Raycast(eye, {0.0f, 0.0f, 1.0f}, 20.0f, aim);
    ASSERT_TRUE(aimed);
    // Shows that the ray meets the living soldier, so that the miss further down can be put down
    // to its death.
    ASSERT_TRUE(aimed->gameObject->IsDescendantOf(&soldier->gameObject()));

    soldier->ApplyDamage(PlayerBullet(200.0f, nullptr));
    // The whole tree is walked because each object has a layer of its own: one child left behind
    // on the enemy layer could still stop the ray.
    std::vector<GameObject*> stack{&soldier->gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        EXPECT_EQ(o->layer(), Layer::kDeadEnemy) << o->Path();
        for (const auto& child : o->children()) {
            stack.push_back(child.get());
        }
    }
    // At once, while it still stands there falling.
    auto after = physics.Raycast(eye, {0.0f, 0.0f, 1.0f}, 20.0f, aim);
    EXPECT_FALSE(after && after->gameObject->IsDescendantOf(&soldier->gameObject()));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(Layer::kEnemy, Layer::kDeadEnemy))
        << "the living walk through the bodies, as they walk through each other";
}

TEST_F(SoldierDeath, SoldiersStopShootingOnceThePlayerIsDead) {
    PlayerHandle handle = MakePlayer({0.0f, 0.0f, 10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    Seconds(2.0);
    ASSERT_EQ(soldier->state(), kit::SoldierState::Attack);
    handle.rig.player->ApplyDamage(1000.0f);
    ASSERT_TRUE(handle.rig.player->dead());
    // One frame lets the soldier notice the death before the count is taken, so only shots after
    // that fail the test.
    Frames(1);
    const int shots = soldier->ShotsFired();
    Seconds(5.0);
    EXPECT_EQ(soldier->ShotsFired(), shots);
    EXPECT_NE(soldier->state(), kit::SoldierState::Attack);
}

TEST_F(SoldierDeath, TheRegistryCountsTheLiveLevelOnly) {
    // As the gameplay scene builds them: every level below one hidden root, one level on.
    auto* registry = engine.CreateObject("Registry")->AddComponent<kit::EnemyRegistry>();
    GameObject* levels = engine.CreateObject("Levels");
    GameObject* first = engine.CreateObject("Level 1", levels);
    GameObject* second = engine.CreateObject("Level 2", levels);
    second->SetActive(false);
    // With the root off, nothing below it is active, so the registry has to tell the levels apart
    // by their own switches: the first on, the second off.
    levels->SetActive(false);  // the briefing is still up
    std::vector<kit::Soldier*> ofFirst, ofSecond;
    for (int i = 0; i < 2; ++i) {
        ofFirst.push_back(MakeSoldier({3.0f * i, 0.0f, 0.0f}));
        ofFirst.back()->gameObject().SetParent(first);
    }
    for (int i = 0; i < 3; ++i) {
        ofSecond.push_back(MakeSoldier({3.0f * i, 0.0f, 20.0f}));
        ofSecond.back()->gameObject().SetParent(second);
    }
    kit::Soldier* loose = MakeSoldier({-10.0f, 0.0f, 0.0f});
    loose->gameObject().SetActive(false);  // a switched-off soldier outside any level

    // Comparing the vectors checks the order as well as the members.
    EXPECT_EQ(registry->Soldiers(), ofFirst) << "before play, the chosen level only";
    EXPECT_EQ(registry->AliveCount(), 2);
    levels->SetActive(true);
    EXPECT_EQ(registry->AliveCount(), 2);
    ofFirst[0]->ApplyDamage(PlayerBullet(200.0f, nullptr));
    EXPECT_EQ(registry->AliveCount(), 1);

    first->SetActive(false);
    second->SetActive(true);
    // Switching levels swaps the whole list: the corpse and the survivor of the first level both
    // drop out, and the count goes from 1 to 3.
    EXPECT_EQ(registry->Soldiers(), ofSecond);
    EXPECT_EQ(registry->AliveCount(), 3);

    registry->SetHuntPlayer(true);
    EXPECT_TRUE(ofFirst[1]->huntPlayer) << "the hunt flag still reaches every level";
}

TEST_F(SoldierDeath, FallsOverDropsItsCapsuleAndIsRemovedAfterTheDelay) {
    auto* registry = engine.CreateObject("Registry")->AddComponent<kit::EnemyRegistry>();
    kit::SoldierSettings settings = SureShot();
    settings.removeDelay = 3.0f;
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f}, 0.0f, settings);
    MakeSoldier({5.0f, 0.0f, 0.0f}, 0.0f, settings);
    // The Ref turns false once the object is destroyed. The raw soldier and capsule pointers must
    // not be used after the last wait.
    Ref<GameObject> body = &soldier->gameObject();
    auto* capsule = soldier->GetComponent<CharacterController>();
    ASSERT_EQ(registry->AliveCount(), 2);

    soldier->ApplyDamage(PlayerBullet(150.0f, nullptr));
    EXPECT_EQ(registry->AliveCount(), 1);
    // The corpse stays listed until it is removed, so two are listed while one is alive.
    EXPECT_EQ(registry->Soldiers().size(), 2u);
    EXPECT_FALSE(capsule->InWorld());
    Seconds(1.0);
    // The y of the up vector is the cosine of the tilt, so below 0.1 means tipped by more than 84
    // degrees.
    EXPECT_LT(soldier->transform().Up().y, 0.1f);  // lying down
    // 1.0 + 2.1 = 3.1 seconds since the death, just past the delay of 3.
    Seconds(2.1);
    EXPECT_FALSE(body);
    EXPECT_EQ(registry->Soldiers().size(), 1u);
}

}  // namespace
}  // namespace fo::test
