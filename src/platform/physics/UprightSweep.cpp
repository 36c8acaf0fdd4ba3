#include "platform/physics/UprightSweep.h"

#include <algorithm>
#include <cmath>

namespace fo {

UprightSweep SweepUprightCapsule(float radius, float halfHeight, const btVector3& centre, bool up,
                                 float distance, const btBoxShape& box, const btTransform& pose) {
    UprightSweep sweep;
    const btMatrix3x3& basis = pose.getBasis();
    // The box's own Y must be the world's: then its axes are the world's turned about Y.
    if (std::abs(basis[1][1] - 1.0f) > 1e-6f || !(distance > 0.0f)) {
        return sweep;
    }
    const float way = up ? 1.0f : -1.0f;
    // The cap that leads, in the box's frame.
    const btVector3 lead = centre + btVector3(0.0f, way * halfHeight, 0.0f);
    const btVector3 p = basis.transpose() * (lead - pose.getOrigin());
    const btVector3 inner = box.getHalfExtentsWithoutMargin();
    // How far ahead the inner box's facing side lies from the leading cap's centre.
    const float ahead = way * -p.y() - inner.y();
    if (ahead < 0.0f) {
        return sweep;  // the box is alongside, not ahead
    }
    const float reach = radius + box.getMargin();
    const float outX = std::max(std::abs(p.x()) - inner.x(), 0.0f);
    const float outZ = std::max(std::abs(p.z()) - inner.z(), 0.0f);
    const float aside = outX * outX + outZ * outZ;
    if (aside >= reach * reach) {
        sweep.outcome = UprightSweep::Outcome::kMiss;  // every part of the capsule passes beside
        return sweep;
    }
    const float rise = std::sqrt(reach * reach - aside);
    const float travel = ahead - rise;
    if (travel < 0.0f) {
        return sweep;  // touching or inside at the start: Bullet's test tells which
    }
    if (travel > distance) {
        sweep.outcome = UprightSweep::Outcome::kMiss;
        return sweep;
    }
    const btVector3 local(std::copysign(outX, p.x()), -way * rise, std::copysign(outZ, p.z()));
    sweep.outcome = UprightSweep::Outcome::kHit;
    sweep.fraction = travel / distance;
    sweep.normal = basis * (local / reach);
    return sweep;
}

}  // namespace fo
