#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderLookup.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace fo {
namespace {

constexpr float kGravity = -9.81f;
// Static pose changes below this are float noise, not moves.
constexpr float kPoseEpsilon = 1e-6f;

bool SamePose(const glm::vec3& p0, const glm::quat& r0, const glm::vec3& p1, const glm::quat& r1) {
    const glm::vec3 d = p0 - p1;
    return glm::dot(d, d) <= kPoseEpsilon * kPoseEpsilon &&
           std::abs(glm::dot(r0, r1)) >= 1.0f - kPoseEpsilon;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : bullet_(std::make_unique<Bullet>(matrix_)),
      filter_(std::make_unique<PairFilter>(matrix_)),
      contacts_(std::make_unique<ContactTracker>()) {
    bullet_->world.setGravity(btVector3(0.0f, kGravity, 0.0f));
    bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // The engine may be gone already (services outlive it), so it is not touched here.
    DetachAll();
    bullet_.reset();  // before the filter the pair cache points at
}

void PhysicsWorld::Install(Engine& engine) {
    if (engine_ && engine_ != &engine) {
        Log::Error("physics world is installed in another engine; uninstall it there first");
        return;
    }
    engine_ = &engine;
    engine.services().Provide<PhysicsWorld>(this);
    engine.AddSystem(this);
    for (Rigidbody* body : engine.FindObjectsOfType<Rigidbody>()) {
        if (!body->InWorld() && body->IsActiveAndEnabled()) {
            AddBody(*body);
        }
    }
    for (Collider* collider : engine.FindObjectsOfType<Collider>()) {
        if (!collider->InWorld() && collider->IsActiveAndEnabled()) {
            AddCollider(*collider);
        }
    }
}

void PhysicsWorld::Uninstall(Engine& engine) {
    engine.RemoveSystem(this);
    if (engine.services().Get<PhysicsWorld>() == this) {
        engine.services().Provide<PhysicsWorld>(nullptr);
    }
    if (engine_ == &engine) {
        engine_ = nullptr;
    }
    DetachAll();
}

void PhysicsWorld::DetachAll() {
    while (!colliders_.empty()) {
        RemoveCollider(*colliders_.back(), false);
    }
    while (!bodies_.empty()) {
        RemoveBody(*bodies_.back());
    }
    contacts_->Clear();
}

glm::vec3 PhysicsWorld::gravity() const {
    return ToGlm(bullet_->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    bullet_->world.setGravity(ToBt(gravity));
    for (Rigidbody* body : bodies_) {
        body->WakeUp();
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    const auto valid = [](int layer) { return layer >= 0 && layer < Layer::kCount; };
    // Every soldier asks for its crowd rules as it wakes; once they hold, re-admitting every
    // object again would make placing a crowd quadratic.
    if (valid(a) && valid(b) && matrix_.Collide(a, b) == !ignore) {
        return;
    }
    matrix_.Set(a, b, !ignore);
    ++changes_;
    // Existing pairs were admitted under the old matrix: re-admit every object.
    for (Collider* c : colliders_) {
        if (c->object_) {
            RefilterStandalone(*c);
        }
    }
    for (Rigidbody* body : bodies_) {
        ReAddBody(*body);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !matrix_.Collide(a, b);
}

std::size_t PhysicsWorld::ContactPairCount() const {
    return contacts_->PairCount();
}

btCollisionWorld& PhysicsWorld::bulletWorld() {
    return bullet_->world;
}

bool PhysicsWorld::BlocksMover(const Collider& mover, const Collider& other) const {
    return &other != &mover && other.world_ == this && !other.isTrigger_ &&
           &other.gameObject() != &mover.gameObject() &&
           matrix_.Collide(mover.layer(), other.layer());
}

// ---- stepping ------------------------------------------------------------------------------

bool PhysicsWorld::PushPose(Collider& collider) {
    const glm::vec3 position = collider.WorldCentre();
    const glm::quat rotation = collider.WorldRotation();
    btCollisionObject& object = *collider.object_;
    if (SamePose(position, rotation, collider.syncedPosition_, collider.syncedRotation_)) {
        // The controller's sweeps may have left its object elsewhere; a step no longer
        // refreshes standalone boxes, so put it back where it was synced.
        const btTransform synced = ToBt(collider.syncedPosition_, collider.syncedRotation_);
        if (!(object.getWorldTransform() == synced)) {
            object.setWorldTransform(synced);
            bullet_->world.updateSingleAabb(&object);
        }
        return false;
    }
    collider.syncedPosition_ = position;
    collider.syncedRotation_ = rotation;
    object.setWorldTransform(ToBt(position, rotation));
    bullet_->world.updateSingleAabb(&object);
    if (!collider.isTrigger_ && !collider.body_ && !collider.MovesItself()) {
        WakeBodiesTouching(object);
    }
    return true;
}

void PhysicsWorld::QueueSync(Collider& collider) {
    if (collider.syncSlot_ == Collider::kNotQueued) {
        collider.syncSlot_ = syncQueue_.size();
        syncQueue_.push_back(&collider);
    }
}

void PhysicsWorld::DropFromSyncQueue(Collider& collider) {
    if (collider.syncSlot_ != Collider::kNotQueued) {
        syncQueue_[collider.syncSlot_] = nullptr;
        collider.syncSlot_ = Collider::kNotQueued;
    }
}

void PhysicsWorld::SyncAll() {
    // Layers change rarely (mostly as objects are built): look at them only after one did.
    if (!engine_ || engine_->LayerChanges() != syncedLayerChanges_) {
        for (Collider* c : colliders_) {
            if (c->object_ && c->syncedLayer_ != c->layer()) {
                RefilterStandalone(*c);
                ++sceneryMoves_;
            }
        }
    }
    // Indexed: a sync that moves a transform queues more behind the end.
    for (std::size_t i = 0; i < syncQueue_.size(); ++i) {
        Collider* queued = syncQueue_[i];
        if (!queued) {
            continue;
        }
        Collider& c = *queued;
        c.syncSlot_ = Collider::kNotQueued;
        const Transform& transform = c.gameObject().transform();
        const std::uint64_t version = transform.version();
        if (version == c.syncedTransformVersion_ && !c.settingsChanged_) {
            continue;
        }
        SyncCollider(c);
        // A world read ends the stale stretch, so the transform's next move is told again
        // even when this collider's sync had no need to read it.
        (void)transform.LossyScale();
        c.syncedTransformVersion_ = version;
        c.settingsChanged_ = false;
        ++collidersResynced_;
    }
    syncQueue_.clear();
    if (engine_) {
        syncedLayerChanges_ = engine_->LayerChanges();
    }
    for (Rigidbody* body : bodies_) {
        if (body->SyncFromTransform()) {
            bullet_->world.updateSingleAabb(body->body_.get());
            ++sceneryMoves_;
        }
    }
}

void PhysicsWorld::SyncCollider(Collider& c) {
    std::unique_ptr<btCollisionShape> previous;  // kept until nothing points at it
    if (c.RefreshShape(previous)) {
        if (c.object_) {
            bullet_->world.removeCollisionObject(c.object_.get());
            c.object_->setCollisionShape(c.shape());
            AddFiltered(c);
        } else if (c.body_) {
            RebuildBody(*c.body_);
        }
    }
    if (c.object_ && PushPose(c) && !c.isTrigger_) {
        ++layerMoves_[static_cast<std::size_t>(c.syncedLayer_)];
    }
}

std::uint64_t PhysicsWorld::SceneryEpoch(LayerMask felt) const {
    std::uint64_t epoch = changes_ + sceneryMoves_;
    for (int layer = 0; layer < Layer::kCount; ++layer) {
        if ((felt & MaskOf(layer)) != 0) {
            epoch += layerMoves_[static_cast<std::size_t>(layer)];
        }
    }
    return epoch;
}

void PhysicsWorld::SyncTransforms() {
    SyncAll();
}

PhysicsWorld::SyncStamp PhysicsWorld::Stamp() const {
    if (!engine_) {
        return {};
    }
    return {engine_->time().frameCount, engine_->PhaseSerial(), steps_, changes_};
}

void PhysicsWorld::SyncForQuery() {
    switch (querySync_) {
        case QuerySync::kManual:
            return;
        case QuerySync::kEachPhase:
            if (engine_ && Stamp() == lastSync_) {
                return;
            }
            break;
        case QuerySync::kEachQuery:
            break;
    }
    SyncAll();
    lastSync_ = Stamp();
}

void PhysicsWorld::OnFixedStep(Engine& /*engine*/, double dt) {
    ++steps_;
    SyncAll();
    for (Rigidbody* body : bodies_) {
        body->stepStartVelocity_ = body->velocity();
        // Judged before the step: a body may fall asleep at its end having moved.
        if (!body->isKinematic() && body->body_->isActive()) {
            ++sceneryMoves_;
        }
    }
    // One Bullet step of exactly the engine's fixed step: maxSubSteps 0 disables Bullet's own
    // accumulator, so the engine stays the only owner of time.
    bullet_->world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    for (Rigidbody* body : bodies_) {
        if (!body->isKinematic()) {
            body->WriteBackToTransform();
        }
    }
    contacts_->Step(bullet_->dispatcher);
}

}  // namespace fo
