#pragma once
// The Bullet objects behind one PhysicsWorld, for the physics module's own sources.

#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace fo {

// Bullet's filter groups are not used: PairFilter decides every pair.
constexpr int kAllFilterGroups = -1;

// Bullet refreshes the box of every object each step, which for a crowd's thousands of
// static and controller colliders repeats what PushPose did when (and only when) they moved.
// Here a step refreshes only the bodies Bullet moves itself: awake dynamic and kinematic ones.
// Static bodies and standalone colliders get theirs wherever their pose or shape is set.
class SyncedDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive()) {
                updateSingleAabb(body);
            }
        }
    }
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SyncedDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace fo
