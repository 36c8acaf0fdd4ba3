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

glm::vec3 Transform::Position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
    const Transform* p = parent();
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::vec3 Transform::LossyScale() const {
    const Transform* p = parent();
    return p ? p->LossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->LocalToWorld() * local : local;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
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
