// A soldier's death: the event once, the fall, the removal, and the registry's view of it.

#include "platform/fpskit/Blast.h"
#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

class SoldierDeath : public EnemyFixture {};

TEST_F(SoldierDeath, DeathEventRaisedExactlyOnceHoweverItIsHit) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 8.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    int deaths = 0;
    soldier->onDeath.AddListener([&] { ++deaths; });
    Seconds(1.0);
    ASSERT_EQ(soldier->state(), kit::SoldierState::Attack);
    const int shotsBefore = soldier->ShotsFired();

    Part(*soldier, "Torso")->ApplyDamage(PlayerBullet(60.0f, &player->gameObject()));
    EXPECT_EQ(deaths, 0);
    Part(*soldier, "Legs")->ApplyDamage(PlayerBullet(100.0f, &player->gameObject()));
    EXPECT_EQ(deaths, 1);
    const float hitPointsAtDeath = soldier->hitPoints;
    soldier->ApplyDamage(PlayerBullet(50.0f, nullptr));
    Part(*soldier, "Head")->ApplyDamage(PlayerBullet(50.0f, &player->gameObject()));
    kit::Blast(engine, {.centre = {0.0f, 1.0f, 0.0f}, .sourceName = "Grenade(Clone)"});
    Seconds(2.0);
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(soldier->hitPoints, hitPointsAtDeath);
    EXPECT_EQ(soldier->state(), kit::SoldierState::Dead);
    EXPECT_EQ(soldier->ShotsFired(), shotsBefore);
}

TEST_F(SoldierDeath, FallsOverDropsItsCapsuleAndIsRemovedAfterTheDelay) {
    auto* registry = engine.CreateObject("Registry")->AddComponent<kit::EnemyRegistry>();
    kit::SoldierSettings settings = SureShot();
    settings.removeDelay = 3.0f;
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f}, 0.0f, settings);
    MakeSoldier({5.0f, 0.0f, 0.0f}, 0.0f, settings);
    Ref<GameObject> body = &soldier->gameObject();
    auto* capsule = soldier->GetComponent<CharacterController>();
    ASSERT_EQ(registry->AliveCount(), 2);

    soldier->ApplyDamage(PlayerBullet(150.0f, nullptr));
    EXPECT_EQ(registry->AliveCount(), 1);
    EXPECT_EQ(registry->Soldiers().size(), 2u);
    EXPECT_FALSE(capsule->InWorld());
    Seconds(1.0);
    EXPECT_LT(soldier->transform().Up().y, 0.1f);  // lying down
    Seconds(2.1);
    EXPECT_FALSE(body);
    EXPECT_EQ(registry->Soldiers().size(), 1u);
}

}  // namespace
}  // namespace fo::test
