#pragma once
// Decides which Bullet object pairs get contacts, before any narrow-phase work:
// - never two parts of one body, or two colliders of one object;
// - never layers the collision matrix keeps apart;
// - a trigger pair needs a mover on one side (a rigid body or a character controller), so
//   static triggers never fire against the static level;
// - a solid pair needs a dynamic body on one side: statics and kinematic movers do not push
//   each other.

#include "platform/physics/LayerCollisionMatrix.h"

#include <btBulletCollisionCommon.h>

namespace fo {

struct PhysicsProxy;

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerCollisionMatrix& matrix) : matrix_(matrix) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
    bool ShouldPair(const PhysicsProxy& a, const PhysicsProxy& b) const;

private:
    const LayerCollisionMatrix& matrix_;
};

}  // namespace fo
