#pragma once
// Base of the collision shapes on scene objects. A collider is in the physics world while it
// is active and enabled: it joins in OnEnable and leaves in OnDisable (which also runs before
// destruction), so a destroyed collider is never reported. It follows its object's world pose,
// scale and layer. A solid collider on an object with a Rigidbody, or below one, moves with
// that body; other solid colliders are static and move only with their transform. Triggers
// report overlaps (OnTriggerEnter/Exit) and never push.

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/ShapeMath.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace fo {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component, private TransformWatch {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local (scaled) space.
    const glm::vec3& centre() const { return centre_; }
    void SetCentre(const glm::vec3& centre);
    // The object's layer: colliders have none of their own.
    int layer() const;
    // The body this collider moves with (its own object's or the nearest parent's), or null.
    Rigidbody* attachedRigidbody() const { return body_; }
    // True while the collider takes part in physics (active, enabled, a world installed).
    bool InWorld() const { return world_ != nullptr; }

    // Where the shape sits in the world: the object's pose with the centre offset applied.
    virtual glm::vec3 WorldCentre() const;
    virtual glm::quat WorldRotation() const;
    // World-space box around the shape as its transform is now.
    virtual Bounds bounds() const = 0;
    // The point of the shape nearest `point`; the point itself when it is inside.
    virtual glm::vec3 ClosestPoint(const glm::vec3& point) const = 0;
    // Where a ray (unit direction) enters the shape as it is now, within maxDistance; rays
    // starting inside do not hit it.
    std::optional<shape::RayEntry> IntersectRay(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) const;
    // The same against the shape as the physics world last synced it (what queries see).
    std::optional<shape::RayEntry> IntersectInWorld(const glm::vec3& origin,
                                                    const glm::vec3& direction,
                                                    float maxDistance) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Shape size for the object's current scale; a change rebuilds the Bullet shape.
    virtual glm::vec3 ScaledDimensions() const = 0;
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& dimensions) const = 0;
    // The ray test of the shape with the given pose and ScaledDimensions().
    virtual std::optional<shape::RayEntry> RayShape(const glm::vec3& origin,
                                                    const glm::vec3& direction, float maxDistance,
                                                    const glm::vec3& centre,
                                                    const glm::quat& rotation,
                                                    const glm::vec3& dimensions) const = 0;
    // The character controller moves itself by sweeps rather than by a body.
    virtual bool MovesItself() const { return false; }
    // Velocity reported in contacts with this collider.
    virtual glm::vec3 ContactVelocity() const;
    btCollisionShape* shape() const { return shape_.get(); }
    btCollisionObject* standaloneObject() const { return object_.get(); }
    PhysicsWorld* world() const { return world_; }
    // Subclasses call this when a size changes, so queries pick it up at once.
    void NoteShapeChange();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactTracker;
    friend class PairFilterAccess;

    // Builds the shape when it is missing or its size changed; true when it was rebuilt.
    // The previous shape is handed back so the owner can unbind it before it goes.
    bool RefreshShape(std::unique_ptr<btCollisionShape>& previous);
    // The transform moved: the world's next sync looks at this collider again.
    void OnWorldStale() override;

    bool isTrigger_ = false;
    glm::vec3 centre_{0.0f};

    // Managed by PhysicsWorld while InWorld().
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::uint64_t id_ = 0;
    std::unique_ptr<btCollisionShape> shape_;
    glm::vec3 dimensions_{-1.0f};
    std::unique_ptr<btCollisionObject> object_;  // standalone objects only
    PhysicsProxy proxy_;
    int syncedLayer_ = -1;
    // The transform version the world last synced shape and pose at, and whether a size or
    // centre changed since: with neither, a sync passes this collider over.
    std::uint64_t syncedTransformVersion_ = 0;
    bool settingsChanged_ = true;
    // Where this collider waits in the world's list of colliders to sync, or kNotQueued.
    static constexpr std::size_t kNotQueued = static_cast<std::size_t>(-1);
    std::size_t syncSlot_ = kNotQueued;
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace fo
