#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Axes: +X right, +Y up, +Z forward. Euler angles are degrees applied Z, then X, then Y,
// so yaw is Y, pitch is X (positive looks down) and roll is Z.
//
// The world pose is cached: a local change marks this transform and everything below it
// stale, and the next world read recomputes from the nearest fresh ancestor down. Each time
// the world pose goes stale the version grows, so a reader that remembers the version it saw
// (the physics world, per collider) can tell at the cost of one compare whether anything
// moved, rotated, rescaled or was reparented since.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace fo {

class GameObject;

// Told each time a transform's world pose goes stale (a local change there or above, a
// reparent), so a reader that keeps copies of world poses can note which ones to refresh
// instead of checking every transform. It is told once per stale stretch: the next world read
// of the transform ends the stretch. Watches are linked into the transform they watch and
// must be removed before it goes.
class TransformWatch {
public:
    virtual void OnWorldStale() = 0;

protected:
    ~TransformWatch() = default;

private:
    friend class Transform;
    TransformWatch* nextWatch_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    glm::vec3 Position() const { return glm::vec3(World().localToWorld[3]); }
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const { return World().rotation; }
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 LossyScale() const { return World().lossyScale; }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalToWorld() const { return World().localToWorld; }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Rotates about the local axes by Euler degrees.
    void Rotate(const glm::vec3& degrees) {
        SetLocalRotation(localRotation_ * QuatFromEuler(degrees));
    }
    // Turns so Forward points at target; does nothing when target is at our position.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    // Each angle in [0, 360).
    static glm::vec3 EulerFromQuat(const glm::quat& q);
    static glm::quat LookRotation(const glm::vec3& forward,
                                  const glm::vec3& up = glm::vec3(0, 1, 0));

    // Grows each time the world pose goes stale (a local change here or above, a reparent).
    // Note it together with a world read: the same version later means the same world pose.
    // Starts at 1, so 0 never matches.
    std::uint64_t version() const { return version_; }

    // Starts or stops telling `watch` when the world pose goes stale (see TransformWatch).
    void AddWatch(TransformWatch& watch);
    void RemoveWatch(TransformWatch& watch);

private:
    friend class GameObject;
    friend class Engine;

    struct WorldPose {
        glm::mat4 localToWorld{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 lossyScale{1.0f};
    };

    const WorldPose& World() const {
        if (worldStale_) {
            RefreshWorld();
        }
        return world_;
    }
    void RefreshWorld() const;
    const glm::mat4& WorldToLocal() const;
    // The parent changed or a local value did: this subtree's world poses are stale. A stale
    // transform's descendants are all stale already (a fresh one needs a fresh parent), so
    // the walk stops there.
    void MarkWorldStale();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t version_ = 1;
    TransformWatch* watches_ = nullptr;
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
    mutable WorldPose world_;
    mutable glm::mat4 worldToLocal_{1.0f};
};

}  // namespace fo
