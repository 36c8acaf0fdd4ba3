/*
 * Answers closest-point, ray-entry and bounds questions about spheres, oriented boxes and capsules
 * by arithmetic alone, keeping no state between calls. A capsule is handled as a core segment with
 * a radius, so its functions build on the segment and sphere ones. The ray functions need a unit
 * direction because the distance they return is the ray parameter itself. They give nullopt for a
 * miss, a start inside the shape or an entry beyond maxDistance.
 */
#include "platform/physics/ShapeMath.h"

#include <cmath>
#include <limits>

namespace fo::shape {

glm::vec3 ClosestOnSphere(const glm::vec3& centre, float radius, const glm::vec3& p) {
    const glm::vec3 d = p - centre;
    const float len = glm::length(d);
    // Testing for the inside first also keeps a point at the exact centre, where len is 0, away
    // from the division.
    return len <= radius ? p : centre + d * (radius / len);
}

glm::vec3 ClosestOnBox(const glm::vec3& centre, const glm::quat& rotation,
                       const glm::vec3& halfExtents, const glm::vec3& p) {
    // In the box's own frame its faces are axis-aligned, so clamping each axis gives the nearest
    // point. With half extents of 1, local (3, 0.5, -2) becomes (1, 0.5, -1).
    const glm::vec3 local = glm::inverse(rotation) * (p - centre);
    const glm::vec3 clamped = glm::clamp(local, -halfExtents, halfExtents);
    return centre + rotation * clamped;
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Both ends nearly coincide here, so either one will do, and dividing by len2 is avoided.
    if (len2 <= 1e-12f) {
        return a;
    }
    // For a = (0, 0, 0), b = (4, 0, 0) and p = (1, 3, 0), t is 4 / 16 = 0.25 and the result is (1,
    // 0, 0). The clamp sends points past an end to that end.
    const float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

glm::vec3 ClosestOnCapsule(const glm::vec3& a, const glm::vec3& b, float radius,
                           const glm::vec3& p) {
    return ClosestOnSphere(ClosestOnSegment(a, b, p), radius, p);
}

std::optional<RayEntry> RaySphere(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, const glm::vec3& centre, float radius) {
    const glm::vec3 m = origin - centre;
    const float c = glm::dot(m, m) - radius * radius;
    const float b = glm::dot(m, direction);
    if (c <= 0.0f || b > 0.0f) {
        return std::nullopt;  // starts inside, or points away
    }
    const float disc = b * b - c;
    if (disc < 0.0f) {
        return std::nullopt;
    }
    // The smaller root is the entry. From (0, 0, -5) along +Z towards a unit sphere at the origin,
    // b = -5, c = 24 and disc = 1, so t = 4 and the normal is (0, 0, -1).
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) {
        return std::nullopt;
    }
    return RayEntry{t, glm::normalize(m + direction * t)};
}

std::optional<RayEntry> RayBox(const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance, const glm::vec3& centre,
                               const glm::quat& rotation, const glm::vec3& halfExtents) {
    const glm::quat inverse = glm::inverse(rotation);
    const glm::vec3 o = inverse * (origin - centre);
    const glm::vec3 d = inverse * direction;
    // near and far bound the stretch of the ray that lies within all slabs tested so far; it
    // misses once they cross. From x = -5 along +X at half extent 1, the X slab gives 4 to 6.
    float near = -std::numeric_limits<float>::max();
    float far = std::numeric_limits<float>::max();
    glm::vec3 normal(0.0f);
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > halfExtents[i]) {
                return std::nullopt;  // parallel to this slab and outside it
            }
            continue;
        }
        float t1 = (-halfExtents[i] - o[i]) / d[i];
        float t2 = (halfExtents[i] - o[i]) / d[i];
        const float side = d[i] > 0.0f ? -1.0f : 1.0f;  // the face the ray enters by
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        // The slab entered last decides both the distance and the face normal.
        if (t1 > near) {
            near = t1;
            normal = glm::vec3(0.0f);
            normal[i] = side;
        }
        far = std::min(far, t2);
        if (near > far) {
            return std::nullopt;
        }
    }
    // A box wholly behind the origin also ends with a negative near.
    if (near < 0.0f || near > maxDistance) {
        return std::nullopt;  // starts inside, or too far
    }
    return RayEntry{near, rotation * normal};
}

std::optional<RayEntry> RayCapsule(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance, const glm::vec3& a, const glm::vec3& b,
                                   float radius) {
    // The whole capsule is tested up front, because a start inside one part could still register a
    // hit on another part from within.
    if (glm::distance(ClosestOnSegment(a, b, origin), origin) <= radius) {
        return std::nullopt;
    }
    std::optional<RayEntry> best = RaySphere(origin, direction, maxDistance, a, radius);
    auto keep = [&best](std::optional<RayEntry> hit) {
        if (hit && (!best || hit->distance < best->distance)) {
            best = hit;
        }
    };
    keep(RaySphere(origin, direction, maxDistance, b, radius));
    const glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    if (length > 1e-6f) {
        // The side: an infinite cylinder around the axis, cut at the caps.
        const glm::vec3 u = axis / length;
        const glm::vec3 m = origin - a;
        const glm::vec3 dp = direction - glm::dot(direction, u) * u;
        const glm::vec3 mp = m - glm::dot(m, u) * u;
        const float qa = glm::dot(dp, dp);
        const float qb = 2.0f * glm::dot(mp, dp);
        const float qc = glm::dot(mp, mp) - radius * radius;
        const float disc = qb * qb - 4.0f * qa * qc;
        // A ray parallel to the axis has qa near 0 and can only enter through a cap, which the
        // spheres have covered.
        if (qa > 1e-12f && disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
            const float s = glm::dot(m + direction * t, u);
            // s is the hit's position along the axis; outside 0 to length the cylinder is not part
            // of the capsule.
            if (t >= 0.0f && t <= maxDistance && s >= 0.0f && s <= length) {
                keep(RayEntry{t, glm::normalize(mp + dp * t)});
            }
        }
    }
    return best;
}

std::optional<RayEntry> RayUprightCapsule(const glm::vec3& origin, const glm::vec3& direction,
                                          float maxDistance, const glm::vec3& centre,
                                          const glm::quat& rotation, float radius, float height) {
    // The core segment stops one radius short of each tip: height 2 and radius 0.5 give ends 0.5
    // from the centre.
    const glm::vec3 half = rotation * glm::vec3(0.0f, 0.5f * height - radius, 0.0f);
    return RayCapsule(origin, direction, maxDistance, centre - half, centre + half, radius);
}

Bounds SphereBounds(const glm::vec3& centre, float radius) {
    return {centre, glm::vec3(radius)};
}

Bounds BoxBounds(const glm::vec3& centre, const glm::quat& rotation, const glm::vec3& halfExtents) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::vec3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // Each rotated box axis adds its absolute reach on every world axis. A box with half
        // extents of 1 turned 45 degrees about Y reaches 0.707 + 0.707, about 1.414, on X.
        extents += glm::abs(r[axis]) * halfExtents[axis];
    }
    return {centre, extents};
}

Bounds CapsuleBounds(const glm::vec3& a, const glm::vec3& b, float radius) {
    return Bounds::FromMinMax(glm::min(a, b) - glm::vec3(radius),
                              glm::max(a, b) + glm::vec3(radius));
}

}  // namespace fo::shape
