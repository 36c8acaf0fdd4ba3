#include "platform/fpskit/enemies/SoldierPose.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fo::kit {
namespace {

// The death as a timeline of key poses, eased between: the hit throws the head and arms back
// and the knees give, then the body goes over (the kit tips the whole soldier onto its back
// meanwhile) and the limbs fall loose, arms flung out and legs apart.
struct DeathKey {
    float at;  // seconds after the fatal hit
    float armRaise, armSpread, kneeBend, legSpread, torsoPitch, headPitch, bob, rifleDrop;
};
constexpr std::array<DeathKey, 4> kDeathTimeline = {{
    {0.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.2f, 1.9f, 0.5f, 0.7f, 0.1f, -0.35f, -0.5f, -0.18f, 0.1f},
    {0.55f, 2.5f, 1.0f, 0.3f, 0.25f, -0.15f, -0.3f, -0.1f, 0.7f},
    {kDeathPoseSeconds, 2.8f, 1.2f, 0.05f, 0.3f, 0.0f, -0.2f, 0.0f, 1.0f},
}};

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

SoldierPose DeathPose(float seconds) {
    const DeathKey* from = &kDeathTimeline.front();
    const DeathKey* to = &kDeathTimeline.back();
    for (std::size_t i = 0; i + 1 < kDeathTimeline.size(); ++i) {
        if (seconds < kDeathTimeline[i + 1].at) {
            from = &kDeathTimeline[i];
            to = &kDeathTimeline[i + 1];
            break;
        }
    }
    const float span = to->at - from->at;
    const float t = span > 0.0f ? Ease((seconds - from->at) / span) : 1.0f;
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    SoldierPose pose;
    pose.armRaise = mix(from->armRaise, to->armRaise);
    pose.armSpread = mix(from->armSpread, to->armSpread);
    pose.kneeBend = mix(from->kneeBend, to->kneeBend);
    pose.legSpread = mix(from->legSpread, to->legSpread);
    pose.torsoPitch = mix(from->torsoPitch, to->torsoPitch);
    pose.headPitch = mix(from->headPitch, to->headPitch);
    pose.bob = mix(from->bob, to->bob);
    pose.rifleDrop = mix(from->rifleDrop, to->rifleDrop);
    return pose;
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
    pose.bob = std::fabs(std::sin(phase)) * (running ? 0.06f : 0.035f);
    if (running) {
        pose.torsoPitch += 0.18f;
    }
}

}  // namespace

SoldierPose PoseFor(const SoldierPoseInput& input) {
    if (input.state == SoldierState::Dead) {
        return DeathPose(input.secondsInState);
    }
    SoldierPose pose;
    switch (input.state) {
        case SoldierState::Idle:
            pose.armRaise = 0.35f;
            pose.bob = std::sin(input.time * 1.6f) * 0.008f;  // breathing
            break;
        case SoldierState::Patrol:
            pose.armRaise = 0.35f;
            AddGait(input.speed, input.time, pose);
            break;
        case SoldierState::Hunt:
            pose.armRaise = 0.8f;
            pose.rifleAim = 0.35f;
            AddGait(input.speed, input.time, pose);
            pose.armSwing *= 0.3f;  // the rifle held at the ready keeps the arms close
            break;
        case SoldierState::Attack: {
            // The rifle comes up over a fifth of a second, then stays shouldered.
            const float up = Ease(input.secondsInState / 0.2f);
            pose.armRaise = 0.35f + (kAimRaise - 0.35f) * up;
            pose.rifleAim = up;
            pose.torsoPitch = 0.06f * up;
            AddGait(input.speed, input.time, pose);
            break;
        }
        case SoldierState::Dead:
            break;
    }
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
