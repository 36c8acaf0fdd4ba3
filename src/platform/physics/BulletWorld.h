#pragma once
// The Bullet objects behind one PhysicsWorld, for the physics module's own sources.

#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace fo {

// Filter group and mask of rigid bodies: PairFilter decides their pairs collider by collider.
// Standalone objects carry their layer's (PairFilter::FilterGroupOf).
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
    LayeredBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SyncedDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    explicit Bullet(const LayerCollisionMatrix& matrix) : broadphase(matrix) {}
};

}  // namespace fo
