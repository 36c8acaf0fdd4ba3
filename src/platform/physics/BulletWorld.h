#pragma once
// The Bullet objects behind one PhysicsWorld, for the physics module's own sources.

#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace fo {

// Bullet's filter groups are not used: PairFilter decides every pair.
constexpr int kAllFilterGroups = -1;

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace fo
