/*
 * Ties a collider's life on its scene object to its place in the physics world, and answers ray
 * tests against its shape. Enabling hands the collider to the world and disabling takes it out; in
 * between, setters and transform changes only queue it, leaving the refresh to a later sync. Ray
 * tests therefore come in two kinds: one reads the transform as it is now, the other uses the pose
 * and dimensions stored at the last sync.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

namespace fo {

Collider::Collider() = default;

Collider::~Collider() {
    // OnDisable runs before destruction, so this only matters if a world outlived the hooks.
    if (world_) {
        world_->RemoveCollider(*this, false);
    }
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) {
        return;
    }
    // Kept in a local so that adding the collider back does not depend on world_ surviving the
    // removal.
    PhysicsWorld* world = world_;
    if (world) {
        world->RemoveCollider(*this, true);
    }
    isTrigger_ = trigger;
    if (world) {
        world->AddCollider(*this);
    }
}

void Collider::SetCentre(const glm::vec3& centre) {
    centre_ = centre;
    NoteShapeChange();
}

// The flag is set even outside a world, so a size or centre changed while disabled is still marked
// as pending.
void Collider::NoteShapeChange() {
    settingsChanged_ = true;
    if (world_) {
        world_->NoteChange();
        world_->QueueSync(*this);
    }
}

void Collider::OnWorldStale() {
    if (world_) {
        world_->QueueSync(*this);
    }
}

int Collider::layer() const {
    return gameObject().layer();
}

glm::vec3 Collider::WorldCentre() const {
    // Every query may re-read every collider's pose: avoid building matrices for it.
    const glm::vec3 position = transform().Position();
    if (centre_ == glm::vec3(0.0f)) {
        return position;
    }
    // Scale, then rotate, then translate: centre (0, 1, 0) at scale 2, turned 90 degrees about Z
    // at position (5, 0, 0), gives (3, 0, 0).
    return position + transform().Rotation() * (centre_ * transform().LossyScale());
}

glm::quat Collider::WorldRotation() const {
    return transform().Rotation();
}

std::optional<shape::RayEntry> Collider::IntersectRay(const glm::vec3& origin,
                                                      const glm::vec3& direction,
                                                      float maxDistance) const {
    return RayShape(origin, direction, maxDistance, WorldCentre(), WorldRotation(),
                    ScaledDimensions());
}

std::optional<shape::RayEntry> Collider::IntersectInWorld(const glm::vec3& origin,
                                                          const glm::vec3& direction,
                                                          float maxDistance) const {
    glm::vec3 centre = syncedPosition_;
    glm::quat rotation = syncedRotation_;
    // With no standalone object, the collider is part of its body, so the pose comes from there
    // instead of the synced fields.
    if (!object_ && body_) {
        body_->ChildWorldPose(*this, centre, rotation);
    }
    return RayShape(origin, direction, maxDistance, centre, rotation, dimensions_);
}

void Collider::OnEnable() {
    PhysicsWorld* world = engine().services().Get<PhysicsWorld>();
    if (!world) {
        Log::Warningf("{} on \"{}\" is not simulated: no physics world is installed", TypeName(),
                      gameObject().Path());
        return;
    }
    world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) {
        world_->RemoveCollider(*this, true);
    }
}

glm::vec3 Collider::ContactVelocity() const {
    return body_ ? body_->StepStartVelocity() : glm::vec3(0.0f);
}

// Sizes are compared exactly, so any difference rebuilds. On false, previous is left untouched.
bool Collider::RefreshShape(std::unique_ptr<btCollisionShape>& previous) {
    const glm::vec3 dimensions = ScaledDimensions();
    if (shape_ && dimensions == dimensions_) {
        return false;
    }
    previous = std::move(shape_);
    shape_ = BuildShape(dimensions);
    shape_->setUserPointer(this);
    dimensions_ = dimensions;
    return true;
}

}  // namespace fo
