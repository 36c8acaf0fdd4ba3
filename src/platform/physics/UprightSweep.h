#pragma once
// The time of impact of an upright capsule moving straight up or down onto a box turned about
// the vertical alone: the ground under every controller's Move and the ceilings over its step,
// in closed form. Bullet's general convex cast iterates GJK to approximate the same answer.
// Shapes are as Bullet sees them: the capsule a segment grown by its radius, the box its inner
// box grown by its margin.

#include <btBulletCollisionCommon.h>

namespace fo {

struct UprightSweep {
    enum class Outcome {
        kMiss,    // the capsule passes the box
        kHit,     // it meets the box: fraction and normal are set
        kUnsure,  // not the simple case (touching at the start, beside the box, a tilted box)
    };
    Outcome outcome = Outcome::kUnsure;
    float fraction = 0.0f;               // of `distance`
    btVector3 normal{0.0f, 0.0f, 0.0f};  // out of the box, world space
};

// `centre` is the capsule's centre at the start; `up` tells the way (up or down) it moves
// `distance` (positive).
UprightSweep SweepUprightCapsule(float radius, float halfHeight, const btVector3& centre, bool up,
                                 float distance, const btBoxShape& box, const btTransform& pose);

}  // namespace fo
