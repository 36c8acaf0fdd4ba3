// A crowd of soldiers shares one layer that ignores itself: its members never pair, whatever
// else they still pair with. The layer rules ride on Bullet's filter groups, so these cases
// also catch groups left stale when the matrix or a layer changes.

#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/CharacterController.h"

#include <gmock/gmock.h>

namespace fo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class CrowdPairs : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kEnemy);
    }
    // A trigger zone at the origin on `layer`, recording who enters it.
    ContactLog* Zone(int layer) {
        GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, layer, true);
        return zone->AddComponent<ContactLog>();
    }
    // A capsule controller standing in the zone, on `layer`.
    GameObject* Walker(const std::string& name, int layer) {
        GameObject* walker = engine.CreateObject(name);
        walker->SetLayer(layer);
        walker->AddComponent<CharacterController>();
        return walker;
    }
};

TEST_F(CrowdPairs, SoldiersNeverPairWithSoldiersButStillWithThePlayerAndTheWorld) {
    const struct {
        const char* label;
        int zoneLayer;
        int walkerLayer;
        bool enters;
    } cases[] = {
        {"a soldier in a soldier's zone", Layer::kEnemy, Layer::kEnemy, false},
        {"the player in a soldier's zone", Layer::kEnemy, Layer::kPlayer, true},
        {"a soldier in the world's zone", Layer::kDefault, Layer::kEnemy, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ContactLog* zone = Zone(c.zoneLayer);
        GameObject* walker = Walker("Walker", c.walkerLayer);
        Frames(2);
        if (c.enters) {
            EXPECT_THAT(zone->events, ElementsAre("enter:Walker"));
        } else {
            EXPECT_THAT(zone->events, IsEmpty());
        }
        engine.Destroy(walker);
        engine.Destroy(&zone->gameObject());
        Frames(1);
    }
}

TEST_F(CrowdPairs, SoldiersPairAgainOnceTheirLayerCollidesOrTheyLeaveIt) {
    ContactLog* zone = Zone(Layer::kEnemy);
    Walker("Soldier", Layer::kEnemy);
    Frames(2);
    ASSERT_THAT(zone->events, IsEmpty());
    physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kEnemy, false);
    Frames(2);
    EXPECT_THAT(zone->events, ElementsAre("enter:Soldier"));

    physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kEnemy);
    GameObject* other = Walker("Other", Layer::kEnemy);
    Frames(2);
    EXPECT_THAT(zone->events, Not(Contains("enter:Other")));
    other->SetLayer(Layer::kPlayer);
    Frames(2);
    EXPECT_THAT(zone->events, Contains("enter:Other"));
}

}  // namespace
}  // namespace fo::test
