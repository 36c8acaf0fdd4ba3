#pragma once
// The Bullet objects behind one PhysicsWorld, for the physics module's own sources.

#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace fo {

// Filter group and mask of rigid bodies: PairFilter decides their pairs collider by collider.
// Standalone objects carry their layer's (PairFilter::FilterGroupOf).
constexpr int kAllFilterGroups = -1;

// Pairs are found once per step, for the whole tree, instead of for every proxy as it moves:
// a walking crowd moves thousands of proxies between steps, and only the step reads pairs
// (queries walk the tree itself).
struct DeferredPairsBroadphase : btDbvtBroadphase {
    DeferredPairsBroadphase() { m_deferedcollide = true; }
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    DeferredPairsBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace fo
