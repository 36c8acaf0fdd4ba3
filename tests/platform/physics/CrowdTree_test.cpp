// A crowd's layer ignores itself, so its colliders sit in a broad-phase tree of their own and
// pairs are sought only from triggers and bodies. These cases catch what that split could
// lose: pairs across the two trees, rays and moves that must still meet the crowd, and
// colliders whose layer changed since the broad phase last saw it.

#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/CharacterController.h"

#include <gmock/gmock.h>

namespace fo::test {
namespace {

using ::testing::UnorderedElementsAre;

class CrowdTree : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kEnemy);
    }
    GameObject* Walker(const std::string& name, int layer, const glm::vec3& position) {
        GameObject* walker = engine.CreateObject(name);
        walker->SetLayer(layer);
        walker->transform().SetPosition(position);
        walker->AddComponent<CharacterController>();
        return walker;
    }
};

TEST_F(CrowdTree, ATriggerSeesMoversOfBothTreesJoiningInTurn) {
    // Joined alternately, a crowd member and a player-layer mover would share an id if each
    // tree counted its own, and the pair cache would take the second pair for the first.
    ContactLog* zone =
        Box("Zone", {0, 0, 0}, {4, 4, 4}, Layer::kDefault, true)->AddComponent<ContactLog>();
    Walker("Soldier1", Layer::kEnemy, {0, 0, 0});
    Walker("Player1", Layer::kPlayer, {0.5f, 0, 0});
    Walker("Soldier2", Layer::kEnemy, {-0.5f, 0, 0});
    Walker("Player2", Layer::kPlayer, {0, 0, 0.5f});
    Frames(2);
    EXPECT_THAT(zone->events, UnorderedElementsAre("enter:Soldier1", "enter:Player1",
                                                   "enter:Soldier2", "enter:Player2"));
}

TEST_F(CrowdTree, ABodyStillLandsOnACrowdCollider) {
    Box("Crate", {0, 0, 0}, {2, 1, 2}, Layer::kEnemy);
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.25f);
    ball->AddComponent<Rigidbody>();
    auto* log = ball->AddComponent<ContactLog>();
    Simulate(1.5);
    EXPECT_THAT(log->events, testing::Contains("hit:Crate"));
    EXPECT_NEAR(ball->transform().Position().y, 0.75f, 0.05f);
}

TEST_F(CrowdTree, RaysFindTheNearestOfACrowdAndPassItWhenMaskedOut) {
    for (int i = 0; i < 8; ++i) {
        Box("Part" + std::to_string(i), {0, 1, 3.0f + i}, {0.5f, 0.5f, 0.5f}, Layer::kEnemy);
    }
    Box("Wall", {0, 1, 20}, {4, 4, 1});
    const auto nearest = physics.Raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->gameObject->name(), "Part0");
    EXPECT_EQ(physics.RaycastAll({0, 1, 0}, {0, 0, 1}).size(), 9u);

    const auto past = physics.Raycast({0, 1, 0}, {0, 0, 1}, PhysicsWorld::kInfinity,
                                      kAllLayers & ~MaskOf(Layer::kEnemy));
    ASSERT_TRUE(past.has_value());
    EXPECT_EQ(past->gameObject->name(), "Wall");

    // From inside the crowd, looking back at the first of it.
    const auto back = physics.Raycast({0, 1, 8.5f}, {0, 0, -1});
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->gameObject->name(), "Part5");
}

TEST_F(CrowdTree, ThePlayerIsStoppedByASoldierThatWalksThroughTheCrowd) {
    Ground();
    Walker("Soldier", Layer::kEnemy, {0, 1.05f, 2});
    GameObject* other = Walker("Other", Layer::kEnemy, {0, 1.05f, 0});
    GameObject* player = Walker("Player", Layer::kPlayer, {0, 1.05f, -2});
    Frames(1);
    auto* soldier = other->GetComponent<CharacterController>();
    soldier->Move({0, 0, 2});  // straight through its fellow
    EXPECT_NEAR(other->transform().Position().z, 2.0f, 1e-3f);
    auto* mover = player->GetComponent<CharacterController>();
    mover->Move({0, 0, 3});  // into the soldier now standing at z = 2
    EXPECT_LT(player->transform().Position().z, 1.0f + 1e-3f);
    EXPECT_NE(mover->collisionFlags() & CollisionFlags::kSides, 0u);
}

TEST_F(CrowdTree, ALayerChangedSinceTheLastSyncIsStillFound) {
    physics.SetQuerySync(PhysicsWorld::QuerySync::kManual);
    GameObject* box = Box("Box", {0, 1, 5}, {1, 1, 1}, Layer::kEnemy);
    physics.SyncTransforms();
    box->SetLayer(Layer::kDefault);  // the broad phase still files it with the crowd
    const auto hit =
        physics.Raycast({0, 1, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, MaskOf(Layer::kDefault));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), "Box");
}

}  // namespace
}  // namespace fo::test
