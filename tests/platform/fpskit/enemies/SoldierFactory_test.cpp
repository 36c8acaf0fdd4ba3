#include "platform/animation/Animator.h"
#include "platform/fpskit/enemies/EnemyFixture.h"

#include <btBulletCollisionCommon.h>

#include <gtest/gtest.h>

#include <string>

namespace fo::test {
namespace {

class SoldierFactoryTest : public EnemyFixture {
protected:
    // Broad-phase proxies whose boxes touch a 1 m cube around `centre`, as Bullet holds them
    // now: no pose sync runs first.
    int ProxiesAround(const glm::vec3& centre) {
        struct Counter : btBroadphaseAabbCallback {
            int count = 0;
            bool process(const btBroadphaseProxy*) override {
                ++count;
                return true;
            }
        } counter;
        const btVector3 c(centre.x, centre.y, centre.z);
        physics.bulletWorld().getBroadphase()->aabbTest(c - btVector3(0.5f, 0.5f, 0.5f),
                                                        c + btVector3(0.5f, 0.5f, 0.5f), counter);
        return counter.count;
    }
};

// A soldier built during play wakes at once, so its colliders join the world where it stands
// when it is built: one built on a shared spot and moved afterwards would be tested for pairs
// against every soldier built there before it, which made spawning a crowd quadratic.
TEST_F(SoldierFactoryTest, CollidersJoinTheWorldWhereTheSoldierStands) {
    const glm::vec3 spot(30.0f, 0.0f, 40.0f);
    const glm::vec3 chest = spot + glm::vec3(0.0f, kit::SoldierGeometry::kTorsoHeight, 0.0f);
    const glm::vec3 origin(0.0f, kit::SoldierGeometry::kTorsoHeight, 0.0f);
    const int before = ProxiesAround(origin);
    GameObject* soldier = kit::SoldierFactory::Build(engine, {}, nullptr, "Crowd_1", spot);
    EXPECT_EQ(soldier->transform().Position(), spot);
    EXPECT_EQ(ProxiesAround(chest), 4) << "the capsule, head, torso and legs";
    EXPECT_EQ(ProxiesAround(origin), before);
}

TEST_F(SoldierFactoryTest, PositionIsInTheParentsSpace) {
    GameObject* wave = engine.CreateObject("Wave");
    wave->transform().SetPosition({10.0f, 0.0f, -4.0f});
    GameObject* soldier =
        kit::SoldierFactory::Build(engine, {}, wave, "Soldier_1", {1.0f, 0.0f, 2.0f});
    EXPECT_EQ(soldier->transform().LocalPosition(), glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(soldier->transform().Position(), glm::vec3(11.0f, 0.0f, -2.0f));
}

// The soldier's first shot or fall must find its parameter there, not add it mid-fight.
TEST_F(SoldierFactoryTest, TheAnimatorHoldsEveryParameterTheSoldierDrives) {
    GameObject* soldier = kit::SoldierFactory::Build(engine, {}, nullptr, "Crowd_1");
    auto* animator = soldier->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* name : {"Speed", "Aiming", "Shoot", "Die"}) {
        EXPECT_TRUE(animator->HasParameter(name)) << name;
    }
    EXPECT_FALSE(animator->IsTriggerSet("Shoot"));
}

}  // namespace
}  // namespace fo::test
