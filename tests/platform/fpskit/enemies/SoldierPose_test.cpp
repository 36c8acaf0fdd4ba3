// The soldier's pose from its state and the time: what a player reads from the figure.

#include "platform/fpskit/enemies/SoldierPose.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fo::test {
namespace {

using kit::PoseFor;
using kit::SoldierPoseInput;
using kit::SoldierState;

// The tests hand PoseFor made-up inputs and compare the figures it returns, with no engine, frames
// or soldier involved. In fills the state, the time in that state, the speed and the running time;
// the seconds since the last shot and hit keep their defaults unless a test sets them on the
// result. Most checks compare two poses that differ in one input, so that input alone explains the
// change.
SoldierPoseInput In(SoldierState state, float inState, float speed = 0.0f, float time = 0.0f) {
    SoldierPoseInput in;
    in.state = state;
    in.secondsInState = inState;
    in.speed = speed;
    in.time = time;
    return in;
}

TEST(SoldierPose, TheRifleComesUpFromCarriedOnPatrolToShoulderedInAnAttack) {
    struct Case {
        SoldierState state;
        float inState;
        float minimumAim;
        float maximumAim;
    };
    // Equal bounds demand an exact value: the aim has to be precisely 0 on patrol and precisely 1
    // after a second of attack, so it must stop at its end and not run past it.
    const Case cases[] = {
        {SoldierState::Idle, 5.0f, 0.0f, 0.0f},
        {SoldierState::Patrol, 5.0f, 0.0f, 0.0f},
        {SoldierState::Hunt, 5.0f, 0.2f, 0.5f},
        {SoldierState::Attack, 0.0f, 0.0f, 0.0f},  // just spotted: still coming up
        {SoldierState::Attack, 1.0f, 1.0f, 1.0f},  // shouldered
    };
    for (const Case& c : cases) {
        const kit::SoldierPose pose = PoseFor(In(c.state, c.inState));
        EXPECT_GE(pose.rifleAim, c.minimumAim) << kit::ToString(c.state) << " " << c.inState;
        EXPECT_LE(pose.rifleAim, c.maximumAim) << kit::ToString(c.state) << " " << c.inState;
    }
    EXPECT_NEAR(PoseFor(In(SoldierState::Attack, 1.0f)).armRaise, kit::kAimRaise, 1e-4f);
    EXPECT_LT(PoseFor(In(SoldierState::Patrol, 1.0f)).armRaise, kit::kAimRaise / 2);
}

TEST(SoldierPose, WalkingSwingsTheLegsBothWaysAndRunningSwingsThemWider) {
    float walkMost = 0.0f;
    float walkLeast = 0.0f;
    float runMost = 0.0f;
    // 120 frames at 60 a second cover two seconds of running time. The time in the state stays at
    // 1, so the stride has to come from the running time and the speed.
    for (int frame = 0; frame < 120; ++frame) {
        const float time = frame / 60.0f;
        const kit::SoldierPose walk = PoseFor(In(SoldierState::Patrol, 1.0f, 1.5f, time));
        walkMost = std::max(walkMost, walk.legSwing);
        walkLeast = std::min(walkLeast, walk.legSwing);
        EXPECT_GE(walk.bob, 0.0f);
        runMost = std::max(runMost, PoseFor(In(SoldierState::Hunt, 1.0f, 3.5f, time)).legSwing);
    }
    EXPECT_GT(walkMost, 0.25f);
    EXPECT_LT(walkLeast, -0.25f);
    EXPECT_GT(runMost, walkMost + 0.1f);
    // Standing still, the legs stay together.
    EXPECT_EQ(PoseFor(In(SoldierState::Patrol, 1.0f, 0.0f, 0.3f)).legSwing, 0.0f);
}

TEST(SoldierPose, AShotKicksTheRifleBackForAMomentAndAHitMakesItFlinch) {
    SoldierPoseInput in = In(SoldierState::Attack, 2.0f);
    in.secondsSinceShot = 0.0f;
    const float kicked = PoseFor(in).recoil;
    in.secondsSinceShot = kit::kShotKickSeconds + 0.01f;
    EXPECT_GT(kicked, 0.03f);
    EXPECT_EQ(PoseFor(in).recoil, 0.0f);

    // The shot's kick is already over here, and both poses below share every other input, so the
    // difference in pitch comes from the hit alone. A lower pitch leans backwards.
    in.secondsSinceHit = 0.02f;
    const float flinched = PoseFor(in).torsoPitch;
    in.secondsSinceHit = kit::kFlinchSeconds + 0.01f;
    const float steady = PoseFor(in).torsoPitch;
    EXPECT_LT(flinched, steady - 0.2f) << "thrown back by the hit";
}

TEST(SoldierPose, ADeathThrowsTheLimbsOutAndEndsLyingStill) {
    const kit::SoldierPose standing = PoseFor(In(SoldierState::Attack, 2.0f));
    const kit::SoldierPose hit = PoseFor(In(SoldierState::Dead, 0.0f));
    const kit::SoldierPose falling = PoseFor(In(SoldierState::Dead, 0.2f));
    const kit::SoldierPose lying = PoseFor(In(SoldierState::Dead, kit::kDeathPoseSeconds));
    const kit::SoldierPose later = PoseFor(In(SoldierState::Dead, 8.0f));
    EXPECT_GT(falling.kneeBend, 0.5f) << "the knees give";
    // Walking never takes the bob below zero, as tested above; a fall has to, since the body
    // sinks.
    EXPECT_LT(falling.bob, -0.1f);
    EXPECT_GT(lying.armSpread, 1.0f) << "arms flung out";
    EXPECT_GT(lying.armRaise, standing.armRaise);
    EXPECT_GT(lying.legSpread, 0.2f);
    EXPECT_NE(hit.armRaise, lying.armRaise);
    // Exact equality, not nearness: from kDeathPoseSeconds on, the pose must no longer depend on
    // the time, or a corpse would keep creeping.
    EXPECT_EQ(lying.armRaise, later.armRaise) << "still once down";
    EXPECT_EQ(lying.kneeBend, later.kneeBend);
    EXPECT_EQ(later.legSwing, 0.0f);
    EXPECT_EQ(later.recoil, 0.0f);
    EXPECT_EQ(hit.rifleDrop, 0.0f) << "still in the hands as the hit lands";
    EXPECT_EQ(lying.rifleDrop, 1.0f) << "let go once down";
}

}  // namespace
}  // namespace fo::test
