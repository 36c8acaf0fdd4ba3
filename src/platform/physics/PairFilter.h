#pragma once
// Decides which Bullet object pairs get contacts, before any narrow-phase work:
// - never two parts of one body, or two colliders of one object;
// - never layers the collision matrix keeps apart;
// - a trigger pair needs a mover on one side (a rigid body or a character controller), so
//   static triggers never fire against the static level;
// - a solid pair needs a dynamic body on one side: statics and kinematic movers do not push
//   each other.
//
// The layer matrix also rides on Bullet's filter groups: a standalone object's proxy carries
// its layer's bit as group and the layers it collides with as mask, so the layer pairs kept
// apart (a crowd of soldiers) are refused from the proxies alone, before any collider is
// read. Bodies carry every group, since their parts may sit on other layers than the body.
// The groups are those of the last sync, as the poses are.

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

    // Filter group and mask of a standalone object on `layer` (0-31).
    static int FilterGroupOf(int layer);
    int FilterMaskOf(int layer) const;
    // Bullet's own rule: each side's group is in the other's mask.
    static bool GroupsMeet(int groupA, int maskA, int groupB, int maskB) {
        return (groupA & maskB) != 0 && (groupB & maskA) != 0;
    }

private:
    const LayerCollisionMatrix& matrix_;
};

}  // namespace fo
