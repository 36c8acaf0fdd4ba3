/*
 * Asks the world which colliders touch a sphere at the origin and compares the names in order. The
 * fixture places shapes at known distances, and a helper turns each query into a list of names, so
 * a case is just a radius, a mask and a trigger flag.
 */
#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"

#include <gmock/gmock.h>

namespace fo::test {
namespace {

using ::testing::ElementsAreArray;

// Around the origin: a sphere 2 away (surface at 1.5), an enemy box 4 away (face at 3.5), a
// trigger 1 away, a capsule 6 away (surface at 5.5) and a box far off.
class OverlapSphereTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Sphere("Ball", {2, 0, 0}, 0.5f);
        Box("Enemy", {0, 0, 4}, {1, 1, 1}, Layer::kEnemy);
        Sphere("Alarm", {-1, 0, 0}, 0.25f, Layer::kDefault, true);
        GameObject* pillar = engine.CreateObject("Pillar");
        pillar->transform().SetPosition({0, 0, -6});
        pillar->AddComponent<CapsuleCollider>();
        Box("Far", {50, 0, 0}, {1, 1, 1});
    }
    std::vector<std::string> Names(float radius, LayerMask mask = kAllLayers,
                                   bool triggers = true) {
        std::vector<std::string> names;
        for (Collider* c : physics.OverlapSphere({0, 0, 0}, radius, mask, triggers)) {
            names.push_back(c->gameObject().name());
        }
        return names;
    }
};

struct OverlapCase {
    const char* label;
    float radius;
    LayerMask mask;
    bool hitTriggers;
    std::vector<std::string> expected;
};

// Results follow the order in which colliders joined the world, not distance: the trigger is
// nearest, with its surface at 0.75, yet comes after the ball and the enemy.
TEST_F(OverlapSphereTest, ReturnsEveryColliderTouchingInJoinOrder) {
    const OverlapCase cases[] = {
        {"nothing that small", 0.5f, kAllLayers, true, {}},
        {"the trigger", 0.8f, kAllLayers, true, {"Alarm"}},
        {"triggers left out", 0.8f, kAllLayers, false, {}},
        {"the ball's surface", 1.51f, kAllLayers, true, {"Ball", "Alarm"}},
        {"the enemy box too", 3.6f, kAllLayers, true, {"Ball", "Enemy", "Alarm"}},
        {"enemies only", 3.6f, MaskOf(Layer::kEnemy), true, {"Enemy"}},
        {"the capsule", 5.6f, kAllLayers, false, {"Ball", "Enemy", "Pillar"}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_THAT(Names(c.radius, c.mask, c.hitTriggers), ElementsAreArray(c.expected));
    }
}

TEST_F(OverlapSphereTest, FindsAColliderThatContainsTheWholeSphere) {
    // The bunker's faces are 10 away, far beyond the radius of 0.1, so it is found only if its
    // inside counts as solid.
    Box("Bunker", {0, 0, 0}, {20, 20, 20});
    EXPECT_THAT(Names(0.1f, kAllLayers, false), ElementsAreArray({"Bunker"}));
}

TEST_F(OverlapSphereTest, LeavesOutInactiveAndDestroyedColliders) {
    engine.Find("Ball")->SetActive(false);
    engine.Destroy(engine.Find("Enemy"));
    Frames(1);
    // A radius of 3.6 would also reach the ball at 1.5 and the enemy at 3.5 if they were still in
    // the world.
    EXPECT_THAT(Names(3.6f), ElementsAreArray({"Alarm"}));
}

TEST_F(OverlapSphereTest, RefusesANegativeRadius) {
    EXPECT_TRUE(Names(-1.0f).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OverlapSphere radius -1 refused"));
}

}  // namespace
}  // namespace fo::test
