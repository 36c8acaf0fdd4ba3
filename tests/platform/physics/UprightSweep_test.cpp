// The closed-form vertical sweep stands in for Bullet's convex cast under every controller's
// Move, so each case is checked against the cast itself.

#include "platform/physics/UprightSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace fo::test {
namespace {

// The cap centres sit kHalfHeight from the middle and the caps add kRadius, so the capsule reaches
// 0.6 + 0.3 = 0.9 above and below its centre. The case heights below are chosen against that
// reach.
constexpr float kRadius = 0.3f;
constexpr float kHalfHeight = 0.6f;
constexpr float kMargin = 0.04f;

// The defaults stand for a sweep that ran its full length and touched nothing.
struct CastHit {
    float fraction = 1.0f;
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Keeps the nearest hit. Returning the shrunken fraction lets Bullet skip anything farther along
// the sweep. The flag is not consulted because, for a convex shape such as this box, Bullet passes
// the normal in world space already.
class ClosestCast final : public btCollisionWorld::ConvexResultCallback {
public:
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            normal = result.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Bullet's own answer for the same sweep.
std::optional<CastHit> BulletCast(const btCapsuleShape& capsule, const btVector3& from,
                                  const btVector3& to, btCollisionObject& box) {
    ClosestCast callback;
    // Queries the one object directly, so no collision world has to be built. Both ends use the
    // identity rotation, which keeps the capsule's axis along Y as the closed form assumes.
    btCollisionWorld::objectQuerySingle(&capsule, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &box,
                                        box.getCollisionShape(), box.getWorldTransform(), callback,
                                        0.0f);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    return CastHit{callback.m_closestHitFraction, callback.normal.normalized()};
}

TEST(UprightSweep, AgreesWithBulletsConvexCast) {
    const struct {
        const char* label;
        btVector3 centre;
        bool up;
        float distance;
        float turnDegrees;  // about Y
        UprightSweep::Outcome expected;
    } cases[] = {
        {"down onto the top", {0.2f, 1.5f, -0.3f}, false, 1.0f, 0.0f, UprightSweep::Outcome::kHit},
        {"down, stopping short",
         {0.0f, 3.0f, 0.0f},
         false,
         1.0f,
         0.0f,
         UprightSweep::Outcome::kMiss},
        {"down onto an edge", {1.1f, 1.5f, 0.0f}, false, 1.0f, 0.0f, UprightSweep::Outcome::kHit},
        {"down onto a corner",
         {1.05f, 1.5f, 1.05f},
         false,
         1.0f,
         0.0f,
         UprightSweep::Outcome::kHit},
        {"down beside the box",
         {1.5f, 1.5f, 0.0f},
         false,
         2.0f,
         0.0f,
         UprightSweep::Outcome::kMiss},
        {"down onto a turned box",
         {0.9f, 1.5f, 0.9f},
         false,
         1.0f,
         30.0f,
         UprightSweep::Outcome::kHit},
        {"up into the underside",
         {0.0f, -1.5f, 0.4f},
         true,
         1.0f,
         10.0f,
         UprightSweep::Outcome::kHit},
    };
    btBoxShape shape(btVector3(1.0f, 0.5f, 1.0f));
    // btBoxShape keeps its outer size when the margin changes, so the half extents above still
    // give the real faces.
    shape.setMargin(kMargin);
    const btCapsuleShape capsule(kRadius, 2.0f * kHalfHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        btCollisionObject box;
        box.setCollisionShape(&shape);
        btTransform pose(btQuaternion(btVector3(0, 1, 0), c.turnDegrees * SIMD_PI / 180.0f));
        box.setWorldTransform(pose);
        const UprightSweep sweep =
            SweepUprightCapsule(kRadius, kHalfHeight, c.centre, c.up, c.distance, shape, pose);
        // Fraction and normal mean something only for a hit, so a wrong outcome ends the test
        // here.
        ASSERT_EQ(sweep.outcome, c.expected);
        const btVector3 to = c.centre + btVector3(0.0f, c.up ? c.distance : -c.distance, 0.0f);
        const auto cast = BulletCast(capsule, c.centre, to, box);
        if (c.expected == UprightSweep::Outcome::kMiss) {
            EXPECT_FALSE(cast.has_value());
            continue;
        }
        ASSERT_TRUE(cast.has_value());
        // Fractions are scaled by the distance so that the tolerance is a length along the sweep.
        EXPECT_NEAR(sweep.fraction * c.distance, cast->fraction * c.distance, 2e-3f);
        // For unit vectors a dot product of 0.998 allows about 3.6 degrees between them, and a
        // flipped normal would give -1. The length is checked separately, as a dot product alone
        // can't vouch for it.
        EXPECT_NEAR(sweep.normal.dot(cast->normal), 1.0f, 2e-3f);
        EXPECT_NEAR(sweep.normal.length(), 1.0f, 1e-5f);
    }
}

// kUnsure is neither a hit nor a miss. The second case starts with its lowest point at 0.49,
// already 0.01 under the top; the third stands 0.2 from the side, closer than the radius, so it
// overlaps from the start.
TEST(UprightSweep, LeavesTheHardCasesToBullet) {
    btBoxShape shape(btVector3(1.0f, 0.5f, 1.0f));
    shape.setMargin(kMargin);
    const btTransform level(btQuaternion::getIdentity());
    const btTransform tilted(btQuaternion(btVector3(1, 0, 0), 0.3f));
    const struct {
        const char* label;
        btVector3 centre;
        const btTransform* pose;
    } cases[] = {
        {"a tilted box", {0.0f, 2.0f, 0.0f}, &tilted},
        {"already in reach of the top", {0.0f, 0.49f + kRadius + kHalfHeight, 0.0f}, &level},
        {"alongside the box", {1.2f, 0.0f, 0.0f}, &level},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SweepUprightCapsule(kRadius, kHalfHeight, c.centre, false, 1.0f, shape, *c.pose)
                      .outcome,
                  UprightSweep::Outcome::kUnsure);
    }
}

}  // namespace
}  // namespace fo::test
