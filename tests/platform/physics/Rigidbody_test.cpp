/*
 * Drives rigid bodies through the engine and checks the speed, direction and position that come
 * out. Most tests make a weightless ball, apply one push or setting, advance the clock and compare
 * with values worked out by hand. Instant pushes can be read back at once, while forces spread
 * over time need a physics step first. Tests that loop over a table destroy each ball and run a
 * frame before making the next.
 */
#include "platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

namespace fo::test {
namespace {

// A weightless 2 kg ball of radius 0.5 at `at`, so only the pushes under test move it.
class RigidbodyTest : public PhysicsTest {
protected:
    Rigidbody* Ball(const glm::vec3& at) {
        GameObject* o = Sphere("Ball", at, 0.5f);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetMass(2.0f);
        body->SetUseGravity(false);
        return body;
    }
};

struct BlastCase {
    const char* label;
    glm::vec3 ball;
    // Zero turns the fall-off off, so distance no longer matters.
    float radius;
    // Lowers the point the push comes from, which tilts the direction but leaves the strength
    // alone: the lifted case expects the same 2.5 m/s as the flat one.
    float upwards;
    float expectedSpeed;  // impulse 10 on 2 kg: 5 m/s at full force
};

TEST_F(RigidbodyTest, ExplosionPushesAwayAndUpWithLinearFallOff) {
    const BlastCase cases[] = {
        // Nearest surface point 2.5 from the blast: half the force.
        {"half way out", {3, 0, 0}, 5.0f, 0.0f, 2.5f},
        {"at the rim", {5.5f, 0, 0}, 5.0f, 0.0f, 0.0f},
        {"outside the radius", {8, 0, 0}, 5.0f, 0.0f, 0.0f},
        {"touching the blast", {0.5f, 0, 0}, 5.0f, 0.0f, 5.0f},
        {"no radius: full force anywhere", {30, 0, 0}, 0.0f, 0.0f, 5.0f},
        {"lifted", {3, 0, 0}, 5.0f, 3.0f, 2.5f},
    };
    for (const BlastCase& c : cases) {
        SCOPED_TRACE(c.label);
        Rigidbody* body = Ball(c.ball);
        body->AddExplosionForce(10.0f, {0, 0, 0}, c.radius, c.upwards, ForceMode::Impulse);
        // An impulse changes the velocity at once, so no step is needed before reading it.
        const glm::vec3 v = body->velocity();
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f);
        // A ball at rest has no direction, and normalising a zero velocity would give NaN.
        if (c.expectedSpeed > 0) {
            // Direction from the blast, lowered by the modifier, to the ball's centre.
            const glm::vec3 expected = glm::normalize(c.ball - glm::vec3(0, -c.upwards, 0));
            EXPECT_NEAR(glm::dot(glm::normalize(v), expected), 1.0f, 1e-4f);
            EXPECT_GT(v.x, 0.0f);
            // For the lifted case the direction is (3, 3, 0) normalised, so y is about 2.5 * 0.707
            // = 1.77.
            if (c.upwards > 0) {
                EXPECT_GT(v.y, 0.5f);
            }
        }
        engine.Destroy(&body->gameObject());
        Frames(1);
    }
}

TEST_F(RigidbodyTest, ExplosionForceActsOverOneStepAndMovesTheBody) {
    Rigidbody* body = Ball({3, 0, 0});
    body->AddExplosionForce(100.0f, {0, 0, 0}, 5.0f, 1.0f);  // ForceMode::Force
    // Advancing by exactly one fixed step applies the force once, for 0.02 s.
    engine.AdvanceFrames(1, engine.time().fixedDeltaTime);
    const glm::vec3 v = body->velocity();
    // 100 N * 0.5 fall-off / 2 kg over one 0.02 s step = 0.5 m/s.
    EXPECT_NEAR(glm::length(v), 0.5f, 1e-3f);
    Simulate(1.0);
    // The push points along (3, 1, 0), so 0.5 m/s splits into about 0.47 in x and 0.16 in y. After
    // a second the ball is near x = 3.47, y = 0.16.
    EXPECT_GT(body->transform().Position().x, 3.3f);
    EXPECT_GT(body->transform().Position().y, 0.1f);
    EXPECT_NEAR(glm::length(body->velocity()), 0.5f, 1e-3f);  // no second push
}

struct ModeCase {
    ForceMode mode;
    float expectedSpeed;  // a 4-unit push on 2 kg, after one 0.02 s step
};

TEST_F(RigidbodyTest, ForceModesScaleByMassAndTime) {
    const ModeCase cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 4.0f * 0.02f},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = Ball({0, 0, 0});
        body->AddForce({0, 0, 4}, c.mode);
        engine.AdvanceFrames(1, engine.time().fixedDeltaTime);
        EXPECT_NEAR(body->velocity().z, c.expectedSpeed, 1e-4f);
        engine.Destroy(&body->gameObject());
        Frames(1);
    }
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
    Rigidbody* body = Ball({0, 0, 0});
    body->SetKinematic(true);
    // If this took effect, half a second at 100 m/s would carry the ball 50 units along z.
    body->AddForce({0, 0, 100}, ForceMode::VelocityChange);
    body->transform().SetPosition({1, 2, 3});
    Simulate(0.5);
    EXPECT_EQ(body->transform().Position(), glm::vec3(1, 2, 3));
    // The ray is aimed at the new place, so a hit shows that the collider moved along with the
    // transform.
    auto hit = physics.Raycast({1, 2, -5}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->rigidbody, body);
}

TEST_F(RigidbodyTest, GravityPullsDynamicBodiesOnlyWhenAsked) {
    Rigidbody* floating = Ball({0, 10, 0});
    Rigidbody* falling = Ball({5, 10, 0});
    falling->SetUseGravity(true);
    Simulate(1.0);
    EXPECT_NEAR(floating->transform().Position().y, 10.0f, 1e-4f);
    // 1 s of free fall from rest: about 4.9 m.
    EXPECT_NEAR(falling->transform().Position().y, 10.0f - 4.9f, 0.15f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBody) {
    Rigidbody* body = Ball({0, 0, 0});
    body->SetVelocity({1, 0, 0});
    Simulate(0.5);
    body->transform().SetPosition({0, 0, 20});
    Simulate(0.5);
    EXPECT_NEAR(body->transform().Position().z, 20.0f, 1e-4f);
    // It kept its velocity: 0.5 s at 1 m/s from the new place.
    EXPECT_NEAR(body->transform().Position().x, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, AKinematicBodyPushesADynamicOne) {
    Rigidbody* ball = Ball({0, 0, 0});
    GameObject* paddle = Box("Paddle", {-2, 0, 0}, {1, 2, 2});
    paddle->AddComponent<Rigidbody>()->SetKinematic(true);
    // Sixty moves of 0.05 carry the paddle 3 units, from x = -2 to 1, through the ball's starting
    // place.
    for (int i = 0; i < 60; ++i) {
        paddle->transform().Translate({0.05f, 0, 0});
        Frames(1);
    }
    EXPECT_GT(ball->transform().Position().x, 0.4f);
    EXPECT_GT(ball->velocity().x, 0.5f);
}

TEST_F(RigidbodyTest, RefusesANonPositiveMass) {
    Rigidbody* body = Ball({0, 0, 0});
    body->SetMass(0.0f);
    // A refused value leaves the earlier mass in force.
    EXPECT_EQ(body->mass(), 2.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "mass 0 on \"Ball\" refused"));
}

}  // namespace
}  // namespace fo::test
