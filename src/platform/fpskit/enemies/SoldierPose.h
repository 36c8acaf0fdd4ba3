#pragma once
// How a soldier's figure stands at one moment, from what it is doing: the stride of a walk
// or a run, the rifle carried low on patrol, at the ready on a hunt and shouldered in an
// attack with a kick per shot, a flinch when hit, and the fall of a death. Angles are in
// radians, lengths in metres, all in the soldier's own frame (+Z forward, +Y up). Whatever
// draws the soldier turns its parts by these; the body parts that take hits do not move.

#include "platform/fpskit/enemies/Soldier.h"

#include <vector>

namespace fo::kit {

struct SoldierPoseInput {
    SoldierState state = SoldierState::Idle;
    float secondsInState = 0.0f;   // since the state began
    float speed = 0.0f;            // metres a second over the ground
    float secondsSinceShot = 1e9;  // since its last shot
    float secondsSinceHit = 1e9;   // since it was last hurt
    float time = 0.0f;             // a running clock, for gait and breathing phases
};

struct SoldierPose {
    float legSwing = 0.0f;    // left leg forward by this, right leg back, about the hips
    float legSpread = 0.0f;   // both legs out to the sides
    float kneeBend = 0.0f;    // both legs forward at the hips (knees giving way)
    float armSwing = 0.0f;    // right arm forward by this, left arm back (walking)
    float armRaise = 0.0f;    // both arms forward from hanging (kAimRaise: level, aiming)
    float armSpread = 0.0f;   // both arms out to the sides
    float torsoPitch = 0.0f;  // the upper body leans forward (+) or back (-) at the waist
    float headPitch = 0.0f;   // the head nods forward (+) or back (-) at the neck
    float bob = 0.0f;         // the whole figure up (+) or down (-)
    float rifleAim = 0.0f;    // 0 rifle carried low, 1 shouldered
    float recoil = 0.0f;      // the rifle kicked back by this
    float rifleDrop = 0.0f;   // 0 in the hands, 1 let go and lying along the fallen body
};

// Arms held forward and level.
constexpr float kAimRaise = 1.45f;

// How a state holds the body and the rifle, before the gait, the kick and the flinch.
struct SoldierStance {
    float armRaise = 0.35f;
    float rifleAim = 0.0f;
    float torsoPitch = 0.0f;
};

// One key of the death: the pose `at` seconds after the fatal hit (of the pose, the fields
// the death moves: arms, knees, legs, torso, head, bob and the rifle let go).
struct SoldierPoseKey {
    float at = 0.0f;
    SoldierPose pose;
};

// The stances per state and the death's timeline (keys in time order, eased between; the
// last key is held), as the game's content gives them; Standard() is the kit's own.
struct SoldierPoseSet {
    SoldierStance idle;
    SoldierStance patrol;
    SoldierStance hunt{0.8f, 0.35f, 0.0f};
    SoldierStance attack{kAimRaise, 1.0f, 0.06f};
    float raiseSeconds = 0.2f;  // from the patrol stance to the attack stance
    std::vector<SoldierPoseKey> death;

    static const SoldierPoseSet& Standard();
};
// Seconds a shot's kick and a hit's flinch last.
constexpr float kShotKickSeconds = 0.15f;
constexpr float kFlinchSeconds = 0.35f;
// Seconds from the fatal hit until the body lies still (in the kit's own timeline).
constexpr float kDeathPoseSeconds = 0.9f;
// From this walking speed the gait is a run.
constexpr float kRunningSpeed = 3.0f;

SoldierPose PoseFor(const SoldierPoseInput& input,
                    const SoldierPoseSet& set = SoldierPoseSet::Standard());

}  // namespace fo::kit
