/*
 * Covers the two ways a world and an engine can be out of step: the engine ending first, and the
 * world being installed after colliders exist or destroyed before them. In both, colliders must
 * leave the world cleanly and the counts or pointers must show it.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>

namespace fo {
namespace {

// The runtime's order: the world is made first and outlives the engine that uses it.
TEST(PhysicsWorldLifetime, OutlivesTheEngineWithBodiesAndContactsInIt) {
    LogCapture quiet;
    PhysicsWorld physics;
    {
        DeterministicClock clock;
        Engine engine(clock);
        physics.Install(engine);
        GameObject* zone = engine.CreateObject("Zone");
        zone->AddComponent<BoxCollider>()->SetTrigger(true);
        GameObject* ball = engine.CreateObject("Ball");
        ball->AddComponent<SphereCollider>();
        // Both objects sit at the origin and overlap. Without gravity the ball stays in the zone,
        // so one pair is still live when the engine goes.
        ball->AddComponent<Rigidbody>()->SetUseGravity(false);
        engine.AdvanceFrames(5);
        EXPECT_EQ(physics.ContactPairCount(), 1u);
    }
    EXPECT_EQ(physics.ColliderCount(), 0u);
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_EQ(physics.ContactPairCount(), 0u);
}

TEST(PhysicsWorldLifetime, InstallAdoptsCollidersAlreadyEnabled) {
    LogCapture log;
    DeterministicClock clock;
    Engine engine(clock);
    GameObject* crate = engine.CreateObject("Crate");
    crate->transform().SetPosition({0, 0, 5});
    crate->AddComponent<BoxCollider>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BoxCollider on \"Crate\" is not simulated"));

    auto physics = std::make_unique<PhysicsWorld>();
    // The crate was enabled before there was a world to join, so installing has to pick it up for
    // the ray below to hit it.
    physics->Install(engine);
    EXPECT_EQ(engine.services().Get<PhysicsWorld>(), physics.get());
    auto hit = physics->Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject, crate);

    physics->Uninstall(engine);
    EXPECT_EQ(engine.services().Get<PhysicsWorld>(), nullptr);
    // Uninstalling detaches the collider but leaves it enabled on its object, which is what makes
    // the deactivation at the end worth trying.
    EXPECT_FALSE(crate->GetComponent<BoxCollider>()->InWorld());
    physics.reset();
    crate->SetActive(false);  // leaving a world that is gone must not touch it
}

}  // namespace
}  // namespace fo
