/*
 * Steps a physics world frame by frame and checks which contact events reach the components on
 * either side of a contact. The trigger cases share a static trigger box and a kinematic ball,
 * each with a log of event strings; the logs are not cleared, so an expectation spells out the
 * history so far. The later cases use dynamic bodies to check collision details, layer filtering
 * and waking. Moves and layer changes need frames to run before their events are read, while
 * disabling or deactivating must report the exit with no frame between.
 */
#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/CharacterController.h"

#include <gmock/gmock.h>

namespace fo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A static trigger at the origin and a kinematic ball the test moves by its transform.
class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, Layer::kDefault, true);
        zoneLog = zone->AddComponent<ContactLog>();
        // The ball's surface starts at x = -4.5, well clear of the zone's face at x = -1, so both
        // logs begin empty.
        ball = Sphere("Ball", {-5, 0, 0}, 0.5f);
        ball->AddComponent<Rigidbody>()->SetKinematic(true);
        ballLog = ball->AddComponent<ContactLog>();
    }
    void MoveBall(float x) {
        ball->transform().SetPosition({x, 0, 0});
        Frames(3);
    }

    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    ContactLog* zoneLog = nullptr;
    ContactLog* ballLog = nullptr;
};

TEST_F(TriggerTest, EnterIsDeliveredOncePerEntryToBothSides) {
    // A radius of 0.5 at x = -0.5 spans -1 to 0, which puts the whole ball inside the zone.
    MoveBall(-0.5f);
    Frames(30);  // staying inside reports nothing more
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball"));
    EXPECT_THAT(ballLog->events, ElementsAre("enter:Zone"));

    MoveBall(5.0f);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball", "exit:Ball"));
    EXPECT_THAT(ballLog->events, ElementsAre("enter:Zone", "exit:Zone"));

    MoveBall(0.0f);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball", "exit:Ball", "enter:Ball"));
}

TEST_F(TriggerTest, DisablingAColliderInsideExitsAtOnceAndReEnablingEntersAgain) {
    MoveBall(0.0f);
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    // No step needed: the exit goes out as the collider leaves the world.
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball", "exit:Ball"));
    EXPECT_THAT(ballLog->events, ElementsAre("enter:Zone", "exit:Zone"));

    // Frames run while disabled must not repeat the exit.
    Frames(5);
    EXPECT_EQ(zoneLog->events.size(), 2u);
    // The ball has not moved, so coming back into the world inside the zone has to count as a new
    // entry.
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    Frames(3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball", "exit:Ball", "enter:Ball"));
}

TEST_F(TriggerTest, DeactivatingTheTriggerObjectExits) {
    MoveBall(0.0f);
    zone->SetActive(false);
    EXPECT_THAT(ballLog->events, ElementsAre("enter:Zone", "exit:Zone"));
    Frames(5);
    EXPECT_THAT(ballLog->events, ElementsAre("enter:Zone", "exit:Zone"));
}

TEST_F(TriggerTest, ADestroyedColliderExitsOnceAndIsNeverReportedAgain) {
    MoveBall(0.0f);
    engine.Destroy(ball);
    // From here on only zoneLog is read, because ballLog belongs to the destroyed ball.
    Frames(1);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball", "exit:Ball"));
    Frames(10);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball", "exit:Ball"));
    EXPECT_EQ(physics.ContactPairCount(), 0u);
}

TEST_F(TriggerTest, StaticCollidersNeverTriggerAStaticTrigger) {
    // The floor also reaches the ball's centre at x = -5, so its empty log shows too that a solid
    // static collider and a kinematic body report no hit.
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 0.2f, 10});  // cuts through the zone
    auto* floorLog = floor->AddComponent<ContactLog>();
    Frames(10);
    EXPECT_THAT(zoneLog->events, IsEmpty());
    EXPECT_THAT(floorLog->events, IsEmpty());
}

TEST_F(TriggerTest, IgnoredLayerPairsMakeNoTriggerContacts) {
    ball->SetLayer(Layer::kEnemy);
    physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kDefault);
    MoveBall(0.0f);
    EXPECT_THAT(zoneLog->events, IsEmpty());

    // Passing false lifts the rule. The ball stays where it is, so the overlap that was filtered
    // out has to be found again without any movement.
    physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kDefault, false);
    Frames(3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball"));
}

TEST_F(TriggerTest, AChildColliderReportsToItsObjectAndToTheBodysObject) {
    GameObject* soldier = engine.CreateObject("Soldier");
    soldier->transform().SetPosition({0, 10, 0});
    soldier->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* soldierLog = soldier->AddComponent<ContactLog>();
    // The head has a collider but no Rigidbody of its own, so it belongs to the soldier's body.
    // The zone must name the head, while both head and soldier hear of the zone.
    GameObject* head = engine.CreateObject("Head", soldier);
    head->transform().SetLocalPosition({0, 1, 0});
    head->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* headLog = head->AddComponent<ContactLog>();

    soldier->transform().SetPosition({0, -1, 0});  // the head is now inside the zone
    Frames(3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Head"));
    EXPECT_THAT(headLog->events, ElementsAre("enter:Zone"));
    EXPECT_THAT(soldierLog->events, ElementsAre("enter:Zone"));
}

TEST_F(TriggerTest, ACharacterControllerEntersTriggers) {
    ball->SetActive(false);  // out of the way
    GameObject* player = engine.CreateObject("Player");
    player->transform().SetPosition({-6, 0, 0});
    auto* controller = player->AddComponent<CharacterController>();
    auto* playerLog = player->AddComponent<ContactLog>();
    // 120 moves of 0.1 carry the player from x = -6 to about 6, in one side of the zone and out of
    // the other.
    for (int i = 0; i < 120; ++i) {
        controller->Move({0.1f, 0, 0});
        Frames(1);
    }
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Player", "exit:Player"));
    EXPECT_THAT(playerLog->events, ElementsAre("enter:Zone", "exit:Zone"));
}

TEST_F(PhysicsTest, AFallingBodyHitsTheGroundOnceAndComesToRest) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* ball = Sphere("Ball", {0, 2.5f, 0}, 0.5f);
    ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<ContactLog>();

    float lowest = 10.0f;
    // Sampling each frame catches the deepest point of the landing, which the final position alone
    // would hide.
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        lowest = std::min(lowest, ball->transform().Position().y);
    }
    // The ball keeps touching the ground for the rest of the run, yet only the first touch may be
    // reported.
    EXPECT_THAT(ballLog->events, ElementsAre("hit:Ground"));
    EXPECT_THAT(groundLog->events, ElementsAre("hit:Ball"));
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);
    EXPECT_GT(lowest, 0.4f);  // never sank into the floor

    const Collision& hit = ballLog->collisions.front();
    EXPECT_EQ(hit.gameObject, ground);
    // The ground has no Rigidbody, so the field is null. The normal points from the other object
    // towards the receiver: up for the ball here, down for the ground below.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-2f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts.front().point.y, 0.0f, 0.05f);
    // It fell 2 m: about sqrt(2 g h) = 6.3 m/s, the ground rising towards it.
    EXPECT_NEAR(hit.relativeVelocity.y, 6.3f, 0.4f);
    EXPECT_GT(hit.impulse.y, 0.0f);

    const Collision& seen = groundLog->collisions.front();
    EXPECT_EQ(seen.gameObject, ball);
    EXPECT_NEAR(seen.normal.y, -1.0f, 1e-2f);
    EXPECT_NEAR(seen.relativeVelocity.y, -6.3f, 0.4f);
}

TEST_F(PhysicsTest, IgnoredLayersFallThroughEachOther) {
    Ground(Layer::kGround);
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f, Layer::kEnemy);
    ball->AddComponent<Rigidbody>();
    physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kGround);
    // Asked in the opposite order from the call above, since the rule holds both ways.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(Layer::kGround, Layer::kEnemy));
    Simulate(1.5);
    // Free fall for 1.5 s covers about 11 m, so the ball ends far below the floor's underside at y
    // = -1.
    EXPECT_LT(ball->transform().Position().y, -2.0f);
}

TEST_F(PhysicsTest, ARestingBodyFallsWhenItsGroundGoes) {
    GameObject* ground = Ground();
    GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    auto* body = ball->AddComponent<Rigidbody>();
    Simulate(4.0);  // long enough for Bullet to put it to sleep
    // Bullet does not wake a sleeping body just because its support was removed. Unless the world
    // wakes it, the ball would hang at y = 0.5.
    ground->SetActive(false);
    Simulate(1.0);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(ball->transform().Position().y, -1.0f);
}

}  // namespace
}  // namespace fo::test
