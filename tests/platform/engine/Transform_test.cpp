// Transform conventions: +Z forward, +Y up, +X right; Euler degrees applied Z, X, then Y.

#include "platform/engine/EngineFixture.h"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace fo::test {
namespace {

// Pins down the Transform conventions and checks that cached world values agree with the local
// values behind them. Table-driven tests send angles through the Euler and quaternion conversions
// and compare the resulting axes, while fixture tests move, aim and reparent objects in an engine.
// The Fresh functions rebuild world values by walking up the parents, which gives the cache tests
// an answer that owes nothing to the cache. Poses are compared with tolerances, by helpers that
// allow for angles wrapping at 360 and for a quaternion and its negative being the same rotation.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Angles compared around the circle: 359.9999 is next to 0.
bool AnglesNear(const glm::vec3& a, const glm::vec3& b, float eps = 2e-3f) {
    for (int i = 0; i < 3; ++i) {
        // Folds away whole turns, so 450 and 90 differ by 0.
        const float d = std::fmod(std::abs(a[i] - b[i]), 360.0f);
        // The shorter way round counts: 359.999 against 0 gives d = 359.999, but 360 - d = 0.001,
        // which is within the default 0.002.
        if (std::min(d, 360.0f - d) > eps) {
            return false;
        }
    }
    return true;
}

// A quaternion and its negative describe the same rotation, hence the absolute value of the dot
// product. The dot is the cosine of half the angle between the two, so the limit lets through a
// difference of about 0.16 degrees.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - 1e-6f;
}

std::string Str(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;  // the angles read back: each in [0, 360), pitch within +-90
};

// GoogleTest finds this by argument type and prints the input angles for a failing case instead of
// raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << Str(c.in);
}

class EulerRoundTripTest : public ::testing::TestWithParam<EulerCase> {};

// The first check fixes which of the many equal angle triples is read back; the second shows that
// this triple still means the same rotation, even where it differs from the input.
TEST_P(EulerRoundTripTest, ReadsBackTheSameRotation) {
    const glm::quat q = Transform::QuatFromEuler(GetParam().in);
    const glm::vec3 back = Transform::EulerFromQuat(q);
    EXPECT_TRUE(AnglesNear(back, GetParam().out)) << Str(back);
    EXPECT_TRUE(SameRotation(Transform::QuatFromEuler(back), q)) << Str(back);
}

// Inputs outside the range fold into it: yaw 450 comes back as 90 and pitch -30 as 330. The cases
// at 89.5 and 89.9 sit close to the vertical, where yaw and roll must still come back separately.
INSTANTIATE_TEST_SUITE_P(
    Engine, EulerRoundTripTest,
    ::testing::Values(
        EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
        EulerCase{{10, 200, 350}, {10, 200, 350}}, EulerCase{{300, 90, 10}, {300, 90, 10}},
        EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{0, 450, 0}, {0, 90, 0}},
        EulerCase{{-30, 0, -45}, {330, 0, 315}}, EulerCase{{89.5f, 30, 20}, {89.5f, 30, 20}},
        EulerCase{{89.9f, 30, 20}, {89.9f, 30, 20}}, EulerCase{{272, 10, 5}, {272, 10, 5}},
        // Pitch past the vertical reads back as the equal rotation within +-90.
        EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{180, 0, 0}, {0, 180, 180}}));

class EulerPoleTest : public ::testing::TestWithParam<glm::vec3> {};

// At a pitch of 90 or -90, yaw and roll turn about the same line, so only their combination can be
// recovered. Roll is read back as zero and yaw takes up the rest: (90, 30, 40) is the same
// rotation as pitch 90 with yaw 30 - 40 = -10, or 350.
TEST_P(EulerPoleTest, StraightUpOrDownKeepsTheRotationWithRollZero) {
    const glm::quat q = Transform::QuatFromEuler(GetParam());
    const glm::vec3 back = Transform::EulerFromQuat(q);
    EXPECT_TRUE(SameRotation(Transform::QuatFromEuler(back), q)) << Str(back);
    // Pitch and yaw are replaced by zeros on both sides, so this compares roll alone.
    EXPECT_TRUE(AnglesNear({0, 0, back.z}, {0, 0, 0})) << Str(back);
}

INSTANTIATE_TEST_SUITE_P(Engine, EulerPoleTest,
                         ::testing::Values(glm::vec3(90, 30, 0), glm::vec3(90, 30, 40),
                                           glm::vec3(270, 0, 15), glm::vec3(-90, 45, -45)));

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The three vectors are the world directions of the object's own axes after the turn.
struct AxisCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 right;
    glm::vec3 up;
};

void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

// The engine fixture already supplies the test base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class AxisTest : public EngineTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisTest, EulerAnglesTurnTheAxesTheEngineWay) {
    Transform& t = engine.CreateObject("Camera")->transform();
    t.SetEulerAngles(GetParam().euler);
    EXPECT_TRUE(Near(t.Forward(), GetParam().forward)) << Str(t.Forward());
    EXPECT_TRUE(Near(t.Right(), GetParam().right)) << Str(t.Right());
    EXPECT_TRUE(Near(t.Up(), GetParam().up)) << Str(t.Up());
}

// Sine and cosine of 45 degrees, about 0.7071.
const float kHalf = std::sqrt(0.5f);

// In PitchThenYaw, pitch 45 takes forward to (0, -0.707, 0.707), then yaw 90 turns the z part into
// x, giving (0.707, -0.707, 0). In the opposite order the result would differ.
INSTANTIATE_TEST_SUITE_P(
    Engine, AxisTest,
    ::testing::Values(
        AxisCase{"Identity", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        AxisCase{"Yaw90TurnsForwardToPlusX", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        AxisCase{"PitchPlus90LooksDown", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        AxisCase{"PitchMinus90LooksUp", {-90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        AxisCase{"Roll90TurnsRightToUp", {0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // Pitch is applied before yaw: looking 45 down, then turned to +X.
        AxisCase{"PitchThenYaw", {45, 90, 0}, {kHalf, -kHalf, 0}, {0, 0, -1}, {kHalf, kHalf, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// In a quaternion product the rightmost factor acts first, so the expected value rolls, then
// pitches, then yaws. The three angles are different and non-zero, so a swapped order would show.
TEST(TransformMathTest, EulerComposesRollThenPitchThenYaw) {
    const glm::vec3 e(20, 50, 70);
    const glm::quat composed = Transform::QuatFromEuler({0, e.y, 0}) *
                               Transform::QuatFromEuler({e.x, 0, 0}) *
                               Transform::QuatFromEuler({0, 0, e.z});
    EXPECT_TRUE(SameRotation(Transform::QuatFromEuler(e), composed));
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = engine.CreateObject("Turret")->transform();
    t.SetPosition({1, 0, 1});
    // The target lies at (10, 0, 0) from the turret, straight along +X, which is yaw 90.
    t.LookAt({11, 0, 1});
    EXPECT_TRUE(AnglesNear(t.EulerAngles(), {0, 90, 0})) << Str(t.EulerAngles());
    // The offset is now (0, -10, 10): as far down as forward, so pitch 45, positive because
    // positive pitch looks down.
    t.LookAt({1, -10, 11});
    EXPECT_TRUE(AnglesNear(t.EulerAngles(), {45, 0, 0})) << Str(t.EulerAngles());
    // The direction is parallel to the up axis, which leaves the heading open, so only Forward is
    // compared.
    t.LookAt({1, 20, 1});  // straight up: still pointed there
    EXPECT_TRUE(Near(t.Forward(), {0, 1, 0}));
    // Saved to compare with, since a zero-length direction must leave the rotation alone and not
    // produce NaNs.
    const glm::quat before = t.Rotation();
    t.LookAt(t.Position());  // no direction: unchanged
    EXPECT_TRUE(SameRotation(t.Rotation(), before));
}

TEST_F(TransformTest, PointsRoundTripThroughAScaledRotatedParent) {
    GameObject* parent = engine.CreateObject("Parent");
    parent->transform().SetPosition({5, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 1, 1});
    GameObject* child = engine.CreateObject("Child", parent);
    // Traced through the parent: (1, 0, 0) scales to (2, 0, 0), turns to (0, 0, -2) and moves to
    // (5, 0, -2).
    child->transform().SetLocalPosition({1, 0, 0});
    // Local +X scaled by 2, then turned to world -Z, then moved by the parent's position.
    EXPECT_TRUE(Near(child->transform().Position(), {5, 0, -2}))
        << Str(child->transform().Position());
    const glm::vec3 world(3, 4, 5);
    EXPECT_TRUE(
        Near(parent->transform().TransformPoint(parent->transform().InverseTransformPoint(world)),
             world));
    // The child's own scale was never set and is one, so the parent's comes through unchanged.
    EXPECT_TRUE(Near(child->transform().LossyScale(), {2, 1, 1}));
    // A direction is turned but not moved: the parent's position of 5 must not show up in the
    // result.
    EXPECT_TRUE(Near(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0}));
}

TEST_F(TransformTest, RotateTurnsAboutTheLocalAxes) {
    Transform& t = engine.CreateObject("Heli")->transform();
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({0, 90, 0});
    EXPECT_TRUE(AnglesNear(t.EulerAngles(), {0, 180, 0})) << Str(t.EulerAngles());
    // At yaw 180 the object's right axis is world -X. Turning about world +X instead would tip it
    // upwards and read back as pitch 330.
    t.Rotate({30, 0, 0});  // pitch about its own right axis
    EXPECT_TRUE(AnglesNear(t.EulerAngles(), {30, 180, 0})) << Str(t.EulerAngles());
}

// ---- cached world poses --------------------------------------------------------------------

// The world matrix composed from the local values up the chain, with nothing cached.
glm::mat4 FreshLocalToWorld(const GameObject& object) {
    const Transform& t = object.transform();
    // Read from right to left: a point is scaled, then turned, then moved. Another order would let
    // the scale stretch the translation or act along the wrong axes.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                            glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
    // The parent's matrix goes on the left because it acts after the local one. The recursion ends
    // at a root, whose local matrix is its world matrix.
    return object.parent() ? FreshLocalToWorld(*object.parent()) * local : local;
}

// Composes the rotations alone rather than extracting them from the matrix, where non-uniform
// scales under turned parents would add skew.
glm::quat FreshRotation(const GameObject& object) {
    const glm::quat local = object.transform().LocalRotation();
    return object.parent() ? FreshRotation(*object.parent()) * local : local;
}

// Multiplies scales component by component and ignores the turns between levels. In the rig below,
// the hand gets (1.5, 1.5, 1.5) * (1, 2, 1) = (1.5, 3, 1.5).
glm::vec3 FreshLossyScale(const GameObject& object) {
    const glm::vec3 local = object.transform().LocalScale();
    return object.parent() ? FreshLossyScale(*object.parent()) * local : local;
}

class CountingWatch final : public TransformWatch {
public:
    int told = 0;
    void OnWorldStale() override { ++told; }
};

// A watch on the leaf of "Base" > "Arm" is told once per stale stretch, whichever level moved,
// again after a world read ends the stretch, and never once removed.
TEST_F(TransformTest, AWatchIsToldOncePerStaleStretchUntilRemoved) {
    GameObject* base = engine.CreateObject("Base");
    GameObject* arm = engine.CreateObject("Arm", base);
    GameObject* crane = engine.CreateObject("Crane");
    (void)arm->transform().Position();
    CountingWatch watch;
    // The read just before leaves the arm's world pose fresh, so the next move starts a new stale
    // stretch.
    arm->transform().AddWatch(watch);

    arm->transform().SetLocalPosition({1, 0, 0});
    base->transform().SetPosition({0, 5, 0});  // still stale: not told again
    EXPECT_EQ(watch.told, 1);
    (void)arm->transform().Position();
    // The arm's own local values do not change here, so the news has to travel down from the
    // parent.
    base->transform().SetEulerAngles({0, 90, 0});
    EXPECT_EQ(watch.told, 2) << "a move above, after a read";
    (void)arm->transform().Position();
    arm->SetParent(crane);
    EXPECT_EQ(watch.told, 3) << "reparented";

    // The watch lives on this test's stack, so it is taken off before it goes out of scope.
    arm->transform().RemoveWatch(watch);
    (void)arm->transform().Position();
    // The arm was read again after the removal, so a watch still registered would be told about
    // this move.
    arm->transform().SetLocalPosition({2, 0, 0});
    EXPECT_EQ(watch.told, 3) << "removed";
}

// Root "Base" > "Arm" > "Hand", and a second root "Crane"; every level turned, scaled and
// moved, so a stale level shows in every world value below it.
struct TransformRig {
    GameObject* base;
    GameObject* arm;
    GameObject* hand;
    GameObject* crane;
};

// The change receives the rig as an argument because the cases are listed before any engine or
// object exists; each test builds its own rig and passes it in.
struct StaleCase {
    const char* label;
    std::function<void(TransformRig&)> change;
};

// Each case gets a new engine and a new rig, so no cached value carries over from one change to
// the next.
class TransformCacheTest : public EngineTest, public ::testing::WithParamInterface<StaleCase> {
protected:
    TransformRig Build() {
        TransformRig rig{};
        rig.base = engine.CreateObject("Base");
        rig.arm = engine.CreateObject("Arm", rig.base);
        rig.hand = engine.CreateObject("Hand", rig.arm);
        rig.crane = engine.CreateObject("Crane");
        rig.base->transform().SetPosition({4, 0, -2});
        rig.base->transform().SetEulerAngles({0, 30, 0});
        rig.arm->transform().SetLocalPosition({0, 2, 1});
        rig.arm->transform().SetLocalEulerAngles({20, 0, 10});
        rig.arm->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        // The hand is offset from the arm, so a turn or scale of the arm moves its position as
        // well as its orientation.
        rig.hand->transform().SetLocalPosition({1, 0, 0.5f});
        rig.hand->transform().SetLocalScale({1, 2, 1});
        // The crane differs from the base in position, turn and scale, so a world value left over
        // from the old parent cannot pass for the new one after a reparent.
        rig.crane->transform().SetPosition({-3, 5, 7});
        rig.crane->transform().SetEulerAngles({0, -60, 0});
        rig.crane->transform().SetLocalScale({2, 2, 2});
        return rig;
    }
};

void PrintTo(const StaleCase& c, std::ostream* os) {
    *os << c.label;
}

TEST_P(TransformCacheTest, WorldValuesMatchAFreshComputationAfterTheChange) {
    TransformRig rig = Build();
    // The crane is checked in every case, including those that should leave it alone.
    const GameObject* all[] = {rig.base, rig.arm, rig.hand, rig.crane};
    for (const GameObject* o : all) {
        (void)o->transform().LocalToWorld();  // fill every cache before the change
        (void)o->transform().InverseTransformPoint({0, 0, 0});
    }
    // Runs after all four objects have been read, so a cache that misses this change would still
    // hold the old pose and fail below.
    GetParam().change(rig);
    for (const GameObject* o : all) {
        SCOPED_TRACE(o->name());
        const Transform& t = o->transform();
        // Computed after the change from local values alone, so it also covers cases where a
        // world-space setter had to work those out.
        const glm::mat4 fresh = FreshLocalToWorld(*o);
        // GLM matrices are indexed by column: 0 to 2 hold the turned and scaled axes, 3 the
        // position.
        for (int column = 0; column < 4; ++column) {
            EXPECT_TRUE(glm::all(glm::epsilonEqual(t.LocalToWorld()[column], fresh[column], 1e-4f)))
                << "column " << column;
        }
        EXPECT_TRUE(Near(t.Position(), glm::vec3(fresh[3]))) << Str(t.Position());
        EXPECT_TRUE(SameRotation(t.Rotation(), FreshRotation(*o)));
        EXPECT_TRUE(Near(t.LossyScale(), FreshLossyScale(*o))) << Str(t.LossyScale());
        const glm::vec3 world(1, 2, 3);
        // Compared with a full matrix inverse, to catch an inverse that stayed stale while the
        // forward matrix was refreshed. The w of 1 makes the translation count.
        EXPECT_TRUE(Near(t.InverseTransformPoint(world),
                         glm::vec3(glm::inverse(fresh) * glm::vec4(world, 1.0f))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, TransformCacheTest,
    ::testing::Values(
        StaleCase{"nothing changed", [](TransformRig&) {}},
        StaleCase{"root moved",
                  [](TransformRig& r) {
                      // The root's change has to reach the hand two levels down, not just its
                      // direct child.
                      r.base->transform().SetPosition({-1, 3, 9});
                  }},
        StaleCase{"root turned",
                  [](TransformRig& r) {
                      r.base->transform().SetEulerAngles({10, 200, 5});
                  }},
        StaleCase{"middle scaled",
                  [](TransformRig& r) {
                      // A different factor on each axis, so mixing up the axes would show.
                      r.arm->transform().SetLocalScale({0.5f, 3, 1});
                  }},
        StaleCase{"middle turned about its own axes",
                  [](TransformRig& r) {
                      r.arm->transform().Rotate({0, 45, 0});
                  }},
        StaleCase{"leaf placed in world space under turned and scaled parents",
                  [](TransformRig& r) {
                      // The world target must be converted to local values through the turned base
                      // and the scaled arm.
                      r.hand->transform().SetPosition({2, 2, 2});
                      // Turning the hand about its own origin must leave the position just set
                      // where it is.
                      r.hand->transform().SetRotation(Transform::QuatFromEuler({0, 90, 0}));
                  }},
        StaleCase{"leaf placed, then the root moved under it",
                  [](TransformRig& r) {
                      r.hand->transform().SetPosition({2, 2, 2});
                      (void)r.hand->transform().Position();
                      // The read before this refreshes the hand's pose. Its local values then stay
                      // put while the root drops by 4, so it should end near (2, -2, 2) instead of
                      // staying at (2, 2, 2).
                      r.base->transform().Translate({0, -4, 0});
                  }},
        StaleCase{"middle reparented keeping its world pose",
                  [](TransformRig& r) { r.arm->SetParent(r.crane); }},
        StaleCase{"middle reparented keeping its local values",
                  [](TransformRig& r) { r.arm->SetParent(r.crane, false); }},
        StaleCase{"middle made a root", [](TransformRig& r) { r.arm->SetParent(nullptr, false); }},
        StaleCase{"reparented, then the new parent moved",
                  [](TransformRig& r) {
                      // Passing false keeps the local values, so the world pose jumps. The hand is
                      // then read to make it fresh under the crane, and it must go stale again
                      // when the crane moves.
                      r.arm->SetParent(r.crane, false);
                      (void)r.hand->transform().Position();
                      r.crane->transform().SetLocalPosition({0, 0, 0});
                  }},
        StaleCase{"old parent moved after the reparent",
                  [](TransformRig& r) {
                      r.arm->SetParent(r.crane);
                      // The arm no longer hangs from the base, so this move should change the base
                      // alone.
                      r.base->transform().SetPosition({50, 50, 50});
                  }},
        StaleCase{"leaf looks at a point", [](TransformRig& r) {
                      // The aim is given in world space, so the hand's local rotation must allow
                      // for the turns of both parents.
                      r.hand->transform().LookAt({10, 0, 10});
                  }}));

TEST_F(TransformTest, VersionGrowsOnlyWhenTheWorldPoseCanHaveChanged) {
    GameObject* parent = engine.CreateObject("Parent");
    GameObject* child = engine.CreateObject("Child", parent);
    GameObject* other = engine.CreateObject("Other");
    Transform& c = child->transform();
    (void)c.Position();
    // Taken after a world read, so that it belongs to an up-to-date pose and later reads without a
    // change can be compared with it.
    std::uint64_t seen = c.version();

    (void)c.Position();
    c.SetLocalPosition(c.LocalPosition());  // the same value: nothing moved
    EXPECT_EQ(c.version(), seen);

    // Reads the world pose before comparing, so that pending changes are taken in first, then
    // moves the mark forward. Each call therefore answers only for what happened since the one
    // before.
    const auto changedSinceSeen = [&] {
        (void)c.Position();
        const bool changed = c.version() != seen;
        seen = c.version();
        return changed;
    };
    parent->transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(changedSinceSeen()) << "a parent's scale";
    parent->transform().SetLocalPosition({1, 0, 0});
    parent->transform().SetLocalPosition({2, 0, 0});  // twice before a read: still one change
    EXPECT_TRUE(changedSinceSeen()) << "a parent's position";
    c.SetLocalRotation(Transform::QuatFromEuler({0, 10, 0}));
    EXPECT_TRUE(changedSinceSeen()) << "its own rotation";
    // The local values are kept, so leaving a parent at (2, 0, 0) with scale 2 for one at its
    // defaults really changes the world pose.
    child->SetParent(other, false);
    EXPECT_TRUE(changedSinceSeen()) << "a reparent";
    // The child now hangs from the other object, so a version that grew here would mean it was
    // still tied to its former parent.
    parent->transform().SetLocalPosition({9, 9, 9});
    EXPECT_FALSE(changedSinceSeen()) << "the old parent no longer matters";
}

}  // namespace
}  // namespace fo::test
