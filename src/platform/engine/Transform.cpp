#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace fo {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) {
        d += 360.0f;
    }
    // fmod can round -0.00001 up to 360.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p != localPosition_) {
        localPosition_ = p;
        MarkWorldStale();
    }
}

void Transform::SetLocalRotation(const glm::quat& q) {
    const glm::quat normalized = glm::normalize(q);
    if (normalized != localRotation_) {
        localRotation_ = normalized;
        MarkWorldStale();
    }
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s != localScale_) {
        localScale_ = s;
        MarkWorldStale();
    }
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(World().localToWorld * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::MarkWorldStale() {
    if (worldStale_) {
        return;
    }
    worldStale_ = true;
    inverseStale_ = true;
    ++version_;
    for (TransformWatch* watch = watches_; watch; watch = watch->nextWatch_) {
        watch->OnWorldStale();
    }
    for (const auto& child : owner_.children()) {
        child->transform().MarkWorldStale();
    }
}

void Transform::AddWatch(TransformWatch& watch) {
    RemoveWatch(watch);
    watch.nextWatch_ = watches_;
    watches_ = &watch;
}

void Transform::RemoveWatch(TransformWatch& watch) {
    for (TransformWatch** link = &watches_; *link; link = &(*link)->nextWatch_) {
        if (*link == &watch) {
            *link = watch.nextWatch_;
            watch.nextWatch_ = nullptr;
            return;
        }
    }
}

void Transform::RefreshWorld() const {
    // The same products, in the same order, as composing translate * rotate * scale per level.
    const glm::mat3 rotation = glm::mat3_cast(localRotation_);
    glm::mat4 local(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        local[axis] = glm::vec4(rotation[axis] * localScale_[axis], 0.0f);
    }
    local[3] = glm::vec4(localPosition_, 1.0f);
    if (const Transform* p = parent()) {
        const WorldPose& above = p->World();
        world_.localToWorld = above.localToWorld * local;
        world_.rotation = above.rotation * localRotation_;
        world_.lossyScale = above.lossyScale * localScale_;
    } else {
        world_.localToWorld = local;
        world_.rotation = localRotation_;
        world_.lossyScale = localScale_;
    }
    worldStale_ = false;
}

const glm::mat4& Transform::WorldToLocal() const {
    const WorldPose& world = World();
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(world.localToWorld);
        inverseStale_ = false;
    }
    return worldToLocal_;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position();
    if (glm::dot(dir, dir) < 1e-12f) {
        return;
    }
    SetRotation(LookRotation(dir, up));
}

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
    // Rotation matrix R = Ry * Rx * Rz; glm stores columns, so R[row][col] is m[col][row].
    // Row 1 of R is (cos x sin z, cos x cos z, -sin x): pitch comes from atan2 rather than
    // asin, which loses most of its precision near the poles. Double precision keeps yaw and
    // roll exact down to a few hundredths of a degree from straight up or down.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    const double sinX = -m[2][1];
    const double cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    const double x = std::atan2(sinX, cosX);
    double y;
    double z;
    if (cosX > 1e-6) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Straight up or down: yaw and roll share an axis, keep roll at 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0;
    }
    return {Wrap360(static_cast<float>(glm::degrees(x))),
            Wrap360(static_cast<float>(glm::degrees(y))),
            Wrap360(static_cast<float>(glm::degrees(z)))};
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) {
        u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    }
    glm::vec3 r = glm::normalize(glm::cross(u, f));
    glm::vec3 realUp = glm::cross(f, r);
    glm::mat3 m(r, realUp, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace fo
