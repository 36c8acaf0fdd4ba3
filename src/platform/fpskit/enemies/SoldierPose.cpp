/*
 * Turns what a soldier is doing into the angles and offsets of its figure for one moment. PoseFor
 * is the entry: a dead soldier's pose comes wholly from the death timeline, while a living one
 * gets its state's stance, then any gait, then recoil and flinch on top. That order matters, since
 * the stance assigns fields that the later steps add to. Nothing is remembered between calls, so
 * the same input and pose set give the same pose.
 */
#include "platform/fpskit/enemies/SoldierPose.h"

#include <algorithm>
#include <cmath>

namespace fo::kit {
namespace {

// Smoothstep: the curve is flat at both ends, so neighbouring keys join without a jerk. The clamp
// holds 0 before the start and 1 past the end; t = 0.25 gives 0.0625 * 2.5 = 0.156.
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The death as a timeline of key poses, eased between: in the kit's own, the hit throws the
// head and arms back and the knees give, then the body goes over (the kit tips the whole
// soldier onto its back meanwhile) and the limbs fall loose, arms flung out and legs apart.
SoldierPoseKey Key(float at, float armRaise, float armSpread, float kneeBend, float legSpread,
                   float torsoPitch, float headPitch, float bob, float rifleDrop) {
    SoldierPoseKey key;
    key.at = at;
    key.pose.armRaise = armRaise;
    key.pose.armSpread = armSpread;
    key.pose.kneeBend = kneeBend;
    key.pose.legSpread = legSpread;
    key.pose.torsoPitch = torsoPitch;
    key.pose.headPitch = headPitch;
    key.pose.bob = bob;
    key.pose.rifleDrop = rifleDrop;
    return key;
}

// Fills in only the death; the stances and raiseSeconds keep their defaults from the struct. The
// keys must stay in rising time order, because DeathPose ends its interval at the first key later
// than the given time.
SoldierPoseSet MakeStandard() {
    SoldierPoseSet set;
    set.death = {
        Key(0.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
        Key(0.2f, 1.9f, 0.5f, 0.7f, 0.1f, -0.35f, -0.5f, -0.18f, 0.1f),
        Key(0.55f, 2.5f, 1.0f, 0.3f, 0.25f, -0.15f, -0.3f, -0.1f, 0.7f),
        Key(kDeathPoseSeconds, 2.8f, 1.2f, 0.05f, 0.3f, 0.0f, -0.2f, 0.0f, 1.0f),
    };
    return set;
}

// With the standard keys, 0.375 s is halfway from 0.2 to 0.55, so armRaise is 1.9 + 0.6 * 0.5 =
// 2.2. An empty timeline gives the neutral pose.
SoldierPose DeathPose(float seconds, const std::vector<SoldierPoseKey>& timeline) {
    if (timeline.empty()) {
        return {};
    }
    // These two stand when the loop finds no interval, which is once the last key's time has
    // passed: the ease is then clamped to 1 and the last pose holds. A lone key has a span of 0
    // and is taken whole, without a division by zero.
    const SoldierPoseKey* from = &timeline.front();
    const SoldierPoseKey* to = &timeline.back();
    for (std::size_t i = 0; i + 1 < timeline.size(); ++i) {
        if (seconds < timeline[i + 1].at) {
            from = &timeline[i];
            to = &timeline[i + 1];
            break;
        }
    }
    const float span = to->at - from->at;
    const float t = span > 0.0f ? Ease((seconds - from->at) / span) : 1.0f;
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    const SoldierPose& a = from->pose;
    const SoldierPose& b = to->pose;
    SoldierPose pose;
    pose.armRaise = mix(a.armRaise, b.armRaise);
    pose.armSpread = mix(a.armSpread, b.armSpread);
    pose.kneeBend = mix(a.kneeBend, b.kneeBend);
    pose.legSpread = mix(a.legSpread, b.legSpread);
    pose.torsoPitch = mix(a.torsoPitch, b.torsoPitch);
    pose.headPitch = mix(a.headPitch, b.headPitch);
    pose.bob = mix(a.bob, b.bob);
    pose.rifleDrop = mix(a.rifleDrop, b.rifleDrop);
    return pose;
}

void Hold(const SoldierStance& stance, SoldierPose& pose) {
    pose.armRaise = stance.armRaise;
    pose.rifleAim = stance.rifleAim;
    pose.torsoPitch = stance.torsoPitch;
}

// Legs and arms swing opposite ways; the body rises twice per stride.
void AddGait(float speed, float time, SoldierPose& pose) {
    if (speed <= 0.2f) {
        return;
    }
    const bool running = speed >= kRunningSpeed;
    const float phase = time * (running ? 12.0f : 7.5f);
    const float stride = running ? 0.6f : 0.38f;
    pose.legSwing = std::sin(phase) * stride;
    pose.armSwing = std::sin(phase) * stride * 0.7f;
    // The absolute value gives two rises per sine cycle. bob is overwritten here while the running
    // lean below is added to torsoPitch, so Hold has to come first.
    pose.bob = std::fabs(std::sin(phase)) * (running ? 0.06f : 0.035f);
    if (running) {
        pose.torsoPitch += 0.18f;
    }
}

}  // namespace

const SoldierPoseSet& SoldierPoseSet::Standard() {
    // Built once, on first use, and kept until the program ends, so the reference can serve as
    // PoseFor's default argument.
    static const SoldierPoseSet kStandard = MakeStandard();
    return kStandard;
}

SoldierPose PoseFor(const SoldierPoseInput& input, const SoldierPoseSet& set) {
    if (input.state == SoldierState::Dead) {
        return DeathPose(input.secondsInState, set.death);
    }
    SoldierPose pose;
    switch (input.state) {
        case SoldierState::Idle:
            Hold(set.idle, pose);
            pose.bob = std::sin(input.time * 1.6f) * 0.008f;  // breathing
            break;
        case SoldierState::Patrol:
            Hold(set.patrol, pose);
            AddGait(input.speed, input.time, pose);
            break;
        case SoldierState::Hunt:
            Hold(set.hunt, pose);
            AddGait(input.speed, input.time, pose);
            pose.armSwing *= 0.3f;  // the rifle held at the ready keeps the arms close
            break;
        case SoldierState::Attack: {
            // The rifle comes up from the patrol stance, then stays shouldered.
            const float up =
                set.raiseSeconds > 0.0f ? Ease(input.secondsInState / set.raiseSeconds) : 1.0f;
            // Halfway through the standard 0.2 s, up is 0.5 and armRaise is 0.35 + 1.1 * 0.5 =
            // 0.9.
            pose.armRaise = set.patrol.armRaise + (set.attack.armRaise - set.patrol.armRaise) * up;
            pose.rifleAim = set.patrol.rifleAim + (set.attack.rifleAim - set.patrol.rifleAim) * up;
            // The lean grows from upright, whatever torsoPitch the patrol stance has.
            pose.torsoPitch = set.attack.torsoPitch * up;
            AddGait(input.speed, input.time, pose);
            break;
        }
        case SoldierState::Dead:
            break;
    }
    // The kick is strongest at the shot and fades in a straight line: 0.075 s after it, recoil is
    // 0.035. The huge default times in the input keep both this and the flinch off.
    if (input.secondsSinceShot >= 0.0f && input.secondsSinceShot < kShotKickSeconds) {
        const float kick = 1.0f - input.secondsSinceShot / kShotKickSeconds;
        pose.recoil = 0.07f * kick;
        pose.armRaise += 0.08f * kick;
    }
    if (input.secondsSinceHit >= 0.0f && input.secondsSinceHit < kFlinchSeconds) {
        const float flinch = 1.0f - input.secondsSinceHit / kFlinchSeconds;
        pose.torsoPitch -= 0.3f * flinch;
        pose.headPitch -= 0.35f * flinch;
        pose.kneeBend += 0.15f * flinch;
    }
    return pose;
}

}  // namespace fo::kit
