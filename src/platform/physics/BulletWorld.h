#pragma once
// The Bullet objects behind one PhysicsWorld, for the physics module's own sources.

#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace fo {

// Filter group and mask of rigid bodies: PairFilter decides their pairs collider by collider.
// Standalone objects carry their layer's (PairFilter::FilterGroupOf).
constexpr int kAllFilterGroups = -1;

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace fo
