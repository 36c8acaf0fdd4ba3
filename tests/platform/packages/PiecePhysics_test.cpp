/*
 * Gives plain objects physics bodies and takes colliders out again, checking the result through
 * the bodies' velocities and through world queries. Both tests run on the shared fixture itself.
 */
#include "platform/packages/PiecePhysics.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/PackagesFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace fo::packages::test {
namespace {

TEST_F(PackagesTest, PiecesAreBodiesPushedAwayFromTheBlast) {
    // Without gravity, the blast is what sets the pieces moving.
    physics.SetGravity({0, 0, 0});
    const PieceBlast blast{{0, 0, 0}, 40.0f, 10.0f, 0.0f};
    GameObject* left = engine.CreateObject("Left");
    left->transform().SetPosition({-2, 0, 0});
    AddPiecePhysics(*left, 1.0f, blast);
    GameObject* right = engine.CreateObject("Right");
    right->transform().SetPosition({2, 0, 0});
    AddPiecePhysics(*right, 1.0f, blast);
    engine.AdvanceFrames(3, 0.02);
    EXPECT_LT(left->GetComponent<Rigidbody>()->velocity().x, -0.5f);
    EXPECT_GT(right->GetComponent<Rigidbody>()->velocity().x, 0.5f);
    EXPECT_TRUE(left->GetComponent<BoxCollider>()->InWorld());
}

TEST_F(PackagesTest, DisablingCollidersTakesTheWholeTreeOutOfThePhysicsWorld) {
    GameObject* hull = engine.CreateObject("Hull");
    GameObject* turret = engine.CreateObject("Turret", hull);
    auto* a = hull->AddComponent<BoxCollider>();
    auto* b = turret->AddComponent<BoxCollider>();
    ASSERT_TRUE(a->InWorld() && b->InWorld());
    // Just the root is passed; the turret's collider must be reached through the hierarchy.
    DisableColliders(*hull);
    EXPECT_FALSE(a->InWorld());
    EXPECT_FALSE(b->InWorld());
    // Both boxes sat at the origin, so either one left behind would be found.
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 1.0f).empty());
}

}  // namespace
}  // namespace fo::packages::test
