#pragma once
// A simulated body. Solid colliders on its object and below it (down to the next Rigidbody)
// make its shape; the body's origin is its object's position. Dynamic bodies are moved by the
// physics step and write their pose back to the transform; kinematic bodies follow their
// transform and push dynamic ones. Setting the transform of a dynamic body teleports it.

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsProxy.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btRigidBody;
struct btDefaultMotionState;

namespace fo {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,          // newtons, over the next step (mass-dependent)
    Acceleration,   // m/s², over the next step (mass-independent)
    Impulse,        // N·s, at once (mass-dependent)
    VelocityChange  // m/s, at once (mass-independent)
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Masses must be positive; others are logged and refused.
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& velocity);
    // Velocity when the current physics step began: contacts report impact speeds with it.
    glm::vec3 StepStartVelocity() const { return stepStartVelocity_; }

    // Pushes the body through its centre (no spin). Kinematic bodies ignore forces.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A blast at `position`: the push points from the blast (lowered by `upwardsModifier`
    // units, so it lifts) to the body's centre, and falls off linearly from full force to 0 at
    // `radius`, measured to the body's nearest collider point. Nothing happens beyond the
    // radius; a radius of 0 pushes with full force at any distance.
    void AddExplosionForce(float explosionForce, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool InWorld() const { return world_ != nullptr; }
    bool IsSleeping() const;
    void WakeUp();
    // Solid colliders that make the body's shape.
    const std::vector<Collider*>& colliders() const { return attached_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    // Rebuilds the shape from the attached colliders; the body must be out of the Bullet world.
    void RebuildShape();
    // Mass, inertia and kinematic flags from the current settings and shape.
    void ApplyMassAndFlags();
    // Kinematic: moves the body to its transform. Dynamic: teleports when the transform was
    // set since the last write-back. Also refreshes collider offsets. True if the body moved.
    bool SyncFromTransform();
    void WriteBackToTransform();
    bool SyncChildOffsets();
    void ChildPose(const Collider& collider, glm::vec3& position, glm::quat& rotation) const;
    // Where an attached collider is as Bullet holds it: the body's pose and the child offset.
    void ChildWorldPose(const Collider& collider, glm::vec3& position, glm::quat& rotation) const;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;

    PhysicsWorld* world_ = nullptr;
    PhysicsProxy proxy_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btDefaultMotionState> motion_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> attached_;
    struct ChildPoseCache {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<ChildPoseCache> childPoses_;
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 stepStartVelocity_{0.0f};
};

}  // namespace fo
