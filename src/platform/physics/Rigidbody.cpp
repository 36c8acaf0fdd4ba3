/*
 * Ties a Bullet rigid body to a game object's transform and keeps the two poses in step. Before
 * each physics step the world has SyncFromTransform push outside transform changes into Bullet,
 * and afterwards WriteBackToTransform copies a dynamic body's result out. Both record the last
 * agreed pose in writtenPosition_ and writtenRotation_, so a difference from it means something
 * else moved the transform. Attached colliders become children of one compound shape. attached_,
 * childPoses_ and the compound's children share one index, so RebuildShape has to run after
 * attached_ changes and before the next sync.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>

namespace fo {
namespace {

// Bullet's defaults (0.8 m/s) would put slow debris to sleep mid-slide.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
constexpr float kAngularDamping = 0.05f;
// Transform drift below this is float noise from write-back, not a teleport.
constexpr float kTeleportEpsilon = 1e-5f;

// The absolute value matters because q and -q are the same rotation. The dot product is the cosine
// of half the angle between them, so turns below roughly half a degree count as no change.
bool SamePose(const glm::vec3& p0, const glm::quat& r0, const glm::vec3& p1, const glm::quat& r1) {
    const glm::vec3 dp = p0 - p1;
    if (glm::dot(dp, dp) > kTeleportEpsilon * kTeleportEpsilon) {
        return false;
    }
    return std::abs(glm::dot(r0, r1)) > 1.0f - kTeleportEpsilon;
}

}  // namespace

Rigidbody::Rigidbody()
    : emptyShape_(std::make_unique<btEmptyShape>()),
      motion_(std::make_unique<btDefaultMotionState>()) {
    // The inertia stays at its zero default here; ApplyMassAndFlags sets the real one at the end.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), emptyShape_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
    body_->setDamping(0.0f, kAngularDamping);
    proxy_.body = this;
    body_->setUserPointer(&proxy_);
    ApplyMassAndFlags();
}

// The world keeps bare pointers to this component, so it has to leave before its members are
// destroyed.
Rigidbody::~Rigidbody() {
    if (world_) {
        world_->RemoveBody(*this);
    }
}

// A body enabled without a world is not lost: PhysicsWorld::Install picks up active bodies that
// are not in a world yet.
void Rigidbody::OnEnable() {
    PhysicsWorld* world = engine().services().Get<PhysicsWorld>();
    if (!world) {
        Log::Warningf("Rigidbody on \"{}\" is not simulated: no physics world is installed",
                      gameObject().Path());
        return;
    }
    world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) {
        world_->RemoveBody(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(mass > 0.0f)) {
        Log::Errorf("mass {} on \"{}\" refused: it must be positive", mass, gameObject().Path());
        return;
    }
    mass_ = mass;
    if (world_) {
        world_->ReAddBody(*this);
    } else {
        ApplyMassAndFlags();
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) {
        return;
    }
    isKinematic_ = kinematic;
    if (world_) {
        world_->ReAddBody(*this);
    } else {
        ApplyMassAndFlags();
    }
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) {
        return;
    }
    useGravity_ = use;
    // Bullet assigns world gravity to a body when it is added, and ApplyMassAndFlags zeroes it
    // while gravity is off. Clearing the flag alone would therefore not bring gravity back.
    if (world_) {
        world_->ReAddBody(*this);
    } else {
        ApplyMassAndFlags();
    }
}

glm::vec3 Rigidbody::velocity() const {
    return ToGlm(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    body_->setLinearVelocity(ToBt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set.
    body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return ToGlm(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    body_->setAngularVelocity(ToBt(velocity));
    body_->activate(true);
}

// The first two modes gather until the next step and act over its length; the last two change
// velocity at once. With mass 2, an input of 10 and a 0.02 s step, they add 0.1, 0.2, 5 and 10 m/s
// in the order of the cases.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force));
            break;
    }
    body_->activate(true);
}

// Strength fades linearly with the distance to the nearest attached collider, or to the
// transform's position when there is none. With force 100, radius 5 and a nearest point 2 away,
// the falloff is 0.6 and the push 60. A radius of zero or less gives full force at any distance.
void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    const glm::vec3 centre = transform().Position();
    float distance = glm::distance(centre, position);
    if (!attached_.empty()) {
        distance = std::numeric_limits<float>::max();
        for (const Collider* c : attached_) {
            distance = std::min(distance, glm::distance(c->ClosestPoint(position), position));
        }
    }
    if (radius > 0.0f && distance > radius) {
        return;
    }
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Lowering the origin tilts the push upwards without affecting the falloff. A centre 3 to the
    // side at blast height with modifier 1 is pushed along (3, 1, 0), normalised.
    const glm::vec3 origin = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = centre - origin;
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    body_->activate(true);
}

void Rigidbody::ApplyMassAndFlags() {
    // Copied before setMassProps, which raises the static flag itself at mass zero; writing this
    // copy back clears it again.
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic_) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet treats mass 0 as static; kinematic bodies must not be, or they would not
        // report their motion to the bodies they push.
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A cube of side 1 has m * (1 + 1) / 12 about each axis, so mass 3 gives 0.5. Bullet would
        // take zero inertia as unable to turn.
        btVector3 inertia(mass_ / 6.0f, mass_ / 6.0f, mass_ / 6.0f);  // unit cube without a shape
        if (compound_ && compound_->getNumChildShapes() > 0) {
            compound_->calculateLocalInertia(mass_, inertia);
        }
        body_->setMassProps(mass_, inertia);
        body_->setCollisionFlags(flags);
        // Forced because a plain state change cannot leave DISABLE_DEACTIVATION, which a formerly
        // kinematic body still carries.
        body_->forceActivationState(ACTIVE_TAG);
    }
    body_->updateInertiaTensor();
    if (useGravity_) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag only stops the world from assigning gravity; the value already stored would
        // keep acting.
        body_->setGravity(btVector3(0, 0, 0));
    }
    body_->activate(true);
}

// Expresses the collider's world pose in the body's unscaled frame. For a body at (10, 0, 0)
// turned 90 degrees about Y, a centre at (10, 0, -1) becomes (1, 0, 0).
void Rigidbody::ChildPose(const Collider& collider, glm::vec3& position,
                          glm::quat& rotation) const {
    const glm::quat inverse = glm::inverse(transform().Rotation());
    position = inverse * (collider.WorldCentre() - transform().Position());
    rotation = inverse * collider.WorldRotation();
}

// Follows Bullet's current pose, not the transform's. The outputs are left untouched for a
// collider that is not attached, so callers must set them beforehand.
void Rigidbody::ChildWorldPose(const Collider& collider, glm::vec3& position,
                               glm::quat& rotation) const {
    const auto it = std::find(attached_.begin(), attached_.end(), &collider);
    if (it == attached_.end()) {
        return;
    }
    const ChildPoseCache& child = childPoses_[static_cast<std::size_t>(it - attached_.begin())];
    const btTransform& pose = body_->getWorldTransform();
    const glm::quat bodyRotation = ToGlm(pose.getRotation());
    position = ToGlm(pose.getOrigin()) + bodyRotation * child.position;
    rotation = bodyRotation * child.rotation;
}

void Rigidbody::RebuildShape() {
    // Held until the function returns, because the body points at the old compound until
    // setCollisionShape replaces it.
    std::unique_ptr<btCompoundShape> previous = std::move(compound_);
    childPoses_.clear();
    if (attached_.empty()) {
        body_->setCollisionShape(emptyShape_.get());
    } else {
        compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(attached_.size()));
        for (const Collider* c : attached_) {
            ChildPoseCache pose;
            ChildPose(*c, pose.position, pose.rotation);
            // The compound keeps a bare pointer to the child shape, so a collider's old shape must
            // survive until the rebuild is done.
            compound_->addChildShape(ToBt(pose.position, pose.rotation), c->shape());
            childPoses_.push_back(pose);
        }
        body_->setCollisionShape(compound_.get());
    }
    ApplyMassAndFlags();
}

bool Rigidbody::SyncChildOffsets() {
    bool changed = false;
    for (std::size_t i = 0; i < attached_.size(); ++i) {
        ChildPoseCache pose;
        ChildPose(*attached_[i], pose.position, pose.rotation);
        ChildPoseCache& cached = childPoses_[i];
        if (SamePose(pose.position, pose.rotation, cached.position, cached.rotation)) {
            continue;
        }
        // Updated only on a real change, so slow drift adds up until it passes the threshold. The
        // bounds are recalculated once after the loop, not per child.
        cached = pose;
        compound_->updateChildTransform(static_cast<int>(i), ToBt(pose.position, pose.rotation),
                                        false);
        changed = true;
    }
    if (changed) {
        compound_->recalculateLocalAabb();
    }
    return changed;
}

bool Rigidbody::SyncFromTransform() {
    bool moved = SyncChildOffsets();
    const glm::vec3 position = transform().Position();
    const glm::quat rotation = transform().Rotation();
    if (SamePose(position, rotation, writtenPosition_, writtenRotation_)) {
        return moved;
    }
    const btTransform pose = ToBt(position, rotation);
    body_->setWorldTransform(pose);
    // Kinematic bodies: Bullet derives their velocity from the motion state's pose.
    motion_->setWorldTransform(pose);
    // A kinematic body's interpolation pose stays behind on purpose: Bullet takes its velocity
    // from the gap, so 0.1 m over a 0.02 s step reads as 5 m/s. A dynamic body is teleported
    // instead and keeps its velocity.
    if (!isKinematic_) {
        body_->setInterpolationWorldTransform(pose);
        body_->activate(true);
    }
    writtenPosition_ = position;
    writtenRotation_ = rotation;
    return true;
}

void Rigidbody::WriteBackToTransform() {
    const btTransform& pose = body_->getWorldTransform();
    transform().SetPosition(ToGlm(pose.getOrigin()));
    transform().SetRotation(ToGlm(pose.getRotation()));
    // Read back from the transform, since that is what the next SyncFromTransform compares
    // against.
    writtenPosition_ = transform().Position();
    writtenRotation_ = transform().Rotation();
}

}  // namespace fo
