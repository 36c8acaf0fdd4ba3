#include "platform/physics/CharacterController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ColliderLookup.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeMath.h"
#include "platform/physics/UprightSweep.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace fo {
namespace {

// Slides per pass: enough for a corner of two walls and the floor.
constexpr int kMaxSlides = 4;
// Each pass resolves only the deepest overlap, so a capsule caught between several shapes needs
// more than one.
constexpr int kMaxDepenetration = 4;
// Hits whose normal is this close to perpendicular to the motion are grazes, not blocks.
constexpr float kGraze = 1e-3f;
// Normals pointing down more than this are ceilings.
constexpr float kCeiling = 0.3f;
// The skin is the gap a sweep leaves before a surface; it may not shrink to nothing.
constexpr float kMinSkin = 1e-3f;
// Added round the boxes a sweep is tested against, so a touch the narrow phase counts is never
// missed by the box test before it.
constexpr float kSweepSlack = 0.01f;

// The capsule never turns with its object, which matches the identity that WorldRotation returns.
btTransform Upright(const glm::vec3& centre) {
    return btTransform(btQuaternion::getIdentity(), ToBt(centre));
}

// A query from the capsule carries its layer's filter groups, so the layers it passes
// through (the rest of a crowd) are dropped from the proxy alone.
template <typename Callback>
void TakeFilterGroups(Callback& callback, const PhysicsWorld& world, const Collider& self) {
    const int layer = self.layer();
    callback.m_collisionFilterGroup = PairFilter::FilterGroupOf(layer);
    callback.m_collisionFilterMask = static_cast<int>(world.layerCollisions().CollisionMask(layer));
}

// Whether what `proxy` stands for may block the capsule: a standalone collider is judged
// whole, a body child by child once it is hit.
bool MayBlock(const PhysicsWorld& world, const Collider& self, int group, int mask,
              const btBroadphaseProxy& proxy) {
    // The layer test comes first because it needs nothing but the proxy's own filter bits.
    if (!PairFilter::GroupsMeet(group, mask, proxy.m_collisionFilterGroup,
                                proxy.m_collisionFilterMask)) {
        return false;
    }
    const PhysicsProxy* info = ProxyOf(static_cast<const btCollisionObject*>(proxy.m_clientObject));
    if (!info) {
        return false;
    }
    // No collider here means a body with colliders of its own. It passes for now, and the
    // callbacks judge the child that is hit.
    return info->collider ? world.BlocksMover(self, *info->collider) : true;
}

// Keeps the nearest hit that really blocks the motion. Returning the unchanged closest fraction
// for a rejected hit leaves the sweep free to find blockers behind it.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld& world, const Collider& self, const glm::vec3& direction)
        : world_(world), self_(self), direction_(ToBt(direction)) {
        TakeFilterGroups(*this, world, self);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayBlock(world_, self_, m_collisionFilterGroup, m_collisionFilterMask, *proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        // The index picks the child inside a body's shape; -1 stands for no child information.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* other = ColliderOf(result.m_hitCollisionObject, child);
        if (!other || !world_.BlocksMover(self_, *other)) {
            return m_closestHitFraction;
        }
        // Some Bullet algorithms report the normal in the hit object's own space, so it must be
        // turned into world space before it is compared with the direction.
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
        // A normal too short to normalise is replaced by the reverse of the motion, which makes
        // the hit count as head-on.
        normal = normal.length2() > 1e-12f ? normal.normalized() : -direction_;
        if (normal.dot(direction_) > -kGraze) {
            // Remembered although it doesn't block: the shape is touching or nearly so, and Move
            // then won't record the end position as clear.
            passedTouching_ = true;
            return m_closestHitFraction;  // moving away from it or along it
        }
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            normal_ = ToGlm(normal);
            other_ = other;
            hit_ = true;
        }
        return m_closestHitFraction;
    }

    bool hit() const { return hit_; }
    bool passedTouching() const { return passedTouching_; }
    const glm::vec3& normal() const { return normal_; }
    const Collider* other() const { return other_; }

private:
    const PhysicsWorld& world_;
    const Collider& self_;
    btVector3 direction_;
    glm::vec3 normal_{0.0f};
    const Collider* other_ = nullptr;
    bool hit_ = false;
    bool passedTouching_ = false;
};

// Finds the deepest overlap between the capsule and anything that blocks it. Bullet reports
// overlap as a negative distance, so starting from 0 ignores shapes that are merely near.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const PhysicsWorld& world, const Collider& self,
                        const btCollisionObject& object)
        : world_(world), self_(self), object_(object) {
        TakeFilterGroups(*this, world, self);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayBlock(world_, self_, m_collisionFilterGroup, m_collisionFilterMask, *proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a,
                             int /*partA*/, int indexA, const btCollisionObjectWrapper* b,
                             int /*partB*/, int indexB) override {
        // Bullet may pass the capsule as either side of the pair; this decides which side is the
        // other shape and which way the normal must point.
        const bool selfIsA = a->getCollisionObject() == &object_;
        const btCollisionObjectWrapper* other = selfIsA ? b : a;
        // The shape itself identifies its collider where it can; the object and child index are
        // the fallback.
        const Collider* collider = ColliderOfShape(other->getCollisionShape());
        if (!collider) {
            collider = ColliderOf(other->getCollisionObject(), selfIsA ? indexB : indexA);
        }
        if (!collider || !world_.BlocksMover(self_, *collider)) {
            return 0;
        }
        if (point.getDistance() < deepest_) {
            deepest_ = point.getDistance();
            // Bullet's normal points from B to A: out of the other shape towards us.
            const glm::vec3 n = ToGlm(point.m_normalWorldOnB);
            normal_ = selfIsA ? n : -n;
        }
        return 0;
    }

    float deepest() const { return deepest_; }
    const glm::vec3& normal() const { return normal_; }

private:
    const PhysicsWorld& world_;
    const Collider& self_;
    const btCollisionObject& object_;
    float deepest_ = 0.0f;
    glm::vec3 normal_{0.0f};
};

// Hands the penetration test each object near the capsule that may block it, as Bullet's
// contactTest does, but walking only the broad-phase trees of the layers the capsule feels.
class PenetrationProbe final : public btBroadphaseAabbCallback {
public:
    PenetrationProbe(PhysicsWorld& world, const Collider& self, btCollisionObject& object,
                     PenetrationCallback& callback)
        : world_(world), self_(self), object_(object), callback_(callback) {}

    bool process(const btBroadphaseProxy* proxy) override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == &object_ || !MayBlock(world_, self_, callback_.m_collisionFilterGroup,
                                           callback_.m_collisionFilterMask, *proxy)) {
            return true;
        }
        // Only shapes whose own boxes meet can overlap. The broad phase's boxes are padded by
        // Bullet's contact distance, which the ground the capsule stands on, a skin below it,
        // always reaches.
        btVector3 otherMin, otherMax;
        other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
        if (TestAabbAgainstAabb2(min_, max_, otherMin, otherMax)) {
            world_.bulletWorld().contactPairTest(&object_, other, callback_);
        }
        return true;
    }

    void SetBox(const btVector3& min, const btVector3& max) {
        min_ = min;
        max_ = max;
    }

private:
    PhysicsWorld& world_;
    const Collider& self_;
    btCollisionObject& object_;
    PenetrationCallback& callback_;
    btVector3 min_, max_;  // the capsule's own box
};

// Meets an upright box in closed form, as the convex cast would: false leaves it to the cast.
bool SweepOntoBox(const btCapsuleShape& capsule, const glm::vec3& from, bool up, float distance,
                  const btCollisionObject& object, SweepCallback& callback) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE || capsule.getUpAxis() != 1) {
        return false;
    }
    const UprightSweep sweep =
        SweepUprightCapsule(capsule.getRadius(), capsule.getHalfHeight(), ToBt(from), up, distance,
                            *static_cast<const btBoxShape*>(shape), object.getWorldTransform());
    if (sweep.outcome == UprightSweep::Outcome::kUnsure) {
        return false;
    }
    if (sweep.outcome == UprightSweep::Outcome::kHit &&
        sweep.fraction < callback.m_closestHitFraction) {
        const float way = up ? 1.0f : -1.0f;
        const btVector3 point =
            ToBt(from) +
            btVector3(0.0f, way * (sweep.fraction * distance + capsule.getHalfHeight()), 0.0f) -
            sweep.normal * capsule.getRadius();
        btCollisionWorld::LocalConvexResult result(&object, nullptr, sweep.normal, point,
                                                   sweep.fraction);
        callback.addSingleResult(result, true);
    }
    return true;
}

}  // namespace

// What a Move's sweeps could meet, found by one walk of the broad phase over all the space the
// Move can reach: each sweep then tests these few instead of walking the tree again. A crowded
// spot with more than fit here leaves the sweeps to walk the tree as before.
class CharacterController::Neighbourhood final : public btBroadphaseAabbCallback {
public:
    // Takes the same group and mask as the sweeps, so the list drops nothing that a sweep would
    // have accepted.
    Neighbourhood(const PhysicsWorld& world, const Collider& self) : world_(world), self_(self) {
        group_ = PairFilter::FilterGroupOf(self.layer());
        mask_ = static_cast<int>(world.layerCollisions().CollisionMask(self.layer()));
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!MayBlock(world_, self_, group_, mask_, *proxy)) {
            return true;
        }
        if (count_ == objects_.size()) {
            overflowed_ = true;
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The shape's own box: the broad phase's is padded by Bullet's contact distance,
        // which the ground a capsule walks on, a skin below it, always reaches.
        Near& near = objects_[count_++];
        near.object = object;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), near.min, near.max);
        return true;
    }

    struct Near {
        btCollisionObject* object = nullptr;
        btVector3 min, max;
    };
    bool complete() const { return !overflowed_; }
    std::span<const Near> objects() const { return {objects_.data(), count_}; }

private:
    const PhysicsWorld& world_;
    const Collider& self_;
    int group_ = 0;
    int mask_ = 0;
    // Room for the player hemmed in by a crowd: a dozen soldiers of four colliders each.
    std::array<Near, 96> objects_{};
    std::size_t count_ = 0;
    bool overflowed_ = false;
};

// What a sweep ran into. The distance is measured from the sweep's start to the contact, before
// any skin is taken off, and the fields are filled only when Sweep returns true.
struct CharacterController::SweepHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    const Collider* collider = nullptr;
};

void CharacterController::SetRadius(float radius) {
    // Zero is refused here, unlike for the height, and so is NaN.
    if (!(radius > 0.0f)) {
        Log::Errorf("controller radius {} on \"{}\" refused: it must be positive", radius,
                    gameObject().Path());
        return;
    }
    radius_ = radius;
    // Both memos were worked out for the old capsule: a larger one could overlap where the old one
    // was clear.
    rest_.valid = false;
    clearance_.valid = false;
    NoteShapeChange();
}

void CharacterController::SetHeight(float height) {
    if (!(height >= 0.0f)) {
        Log::Errorf("controller height {} on \"{}\" refused: it must be 0 or more", height,
                    gameObject().Path());
        return;
    }
    height_ = height;
    rest_.valid = false;
    clearance_.valid = false;
    NoteShapeChange();
}

void CharacterController::SetSlopeLimit(float degrees) {
    slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
    // Only the rest depends on what counts as walkable; whether the capsule overlaps anything does
    // not, so clearance_ stays.
    rest_.valid = false;
}

void CharacterController::SetStepOffset(float offset) {
    stepOffset_ = std::max(offset, 0.0f);
    rest_.valid = false;
}

void CharacterController::SetSkinWidth(float width) {
    skinWidth_ = std::max(width, kMinSkin);
    rest_.valid = false;
    clearance_.valid = false;
}

glm::vec3 CharacterController::WorldCentre() const {
    // The centre offset is added as it is, neither turned nor scaled by the object. PlaceAt relies
    // on this when it subtracts it again.
    return transform().Position() + centre();
}

glm::quat CharacterController::WorldRotation() const {
    return {1.0f, 0.0f, 0.0f, 0.0f};
}

void CharacterController::Segment(glm::vec3& a, glm::vec3& b) const {
    const glm::vec3 d = ScaledDimensions();
    // Radius 0.5 and height 2 put the ends 0.5 above and below the centre. ScaledDimensions keeps
    // the height at or above the diameter, so the half length can't go negative.
    const glm::vec3 half(0.0f, 0.5f * d.y - d.x, 0.0f);
    a = WorldCentre() - half;
    b = WorldCentre() + half;
}

Bounds CharacterController::bounds() const {
    glm::vec3 a, b;
    Segment(a, b);
    return shape::CapsuleBounds(a, b, radius_);
}

glm::vec3 CharacterController::ClosestPoint(const glm::vec3& point) const {
    glm::vec3 a, b;
    Segment(a, b);
    return shape::ClosestOnCapsule(a, b, radius_, point);
}

std::optional<shape::RayEntry> CharacterController::RayShape(
    const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& centre,
    const glm::quat& rotation, const glm::vec3& dimensions) const {
    return shape::RayUprightCapsule(origin, direction, maxDistance, centre, rotation, dimensions.x,
                                    dimensions.y);
}

glm::vec3 CharacterController::ScaledDimensions() const {
    // The object's scale is left out, so radius and height are world units. A height below the
    // diameter is raised to it, giving a sphere.
    return {radius_, std::max(height_, 2.0f * radius_), 0.0f};
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(
    const glm::vec3& dimensions) const {
    return MakeCapsuleShape(dimensions.x, dimensions.y);
}

bool CharacterController::Walkable(const glm::vec3& normal) const {
    // The normal's y is the cosine of the slope: with a limit of 45 degrees, a 30 degree slope
    // (0.866) passes 0.707 and a 60 degree one (0.5) fails. The small allowance admits slopes
    // right at the limit despite rounding.
    return normal.y >= std::cos(glm::radians(slopeLimit_)) - 1e-4f;
}

bool CharacterController::Sweep(const glm::vec3& from, const glm::vec3& direction, float distance,
                                SweepHit& hit) const {
    SweepCallback callback(*world(), *this, direction);
    const auto* capsule = static_cast<const btConvexShape*>(shape());
    const btTransform fromPose = Upright(from);
    const btTransform toPose = Upright(from + direction * distance);
    if (neighbourhood_ && neighbourhood_->complete()) {
        // Straight up or down, boxes are met in closed form.
        const btCapsuleShape* upright = nullptr;
        if (direction.x == 0.0f && direction.z == 0.0f &&
            capsule->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            upright = static_cast<const btCapsuleShape*>(capsule);
        }
        // What the broad phase would hand the sweep: everything whose box meets the swept box.
        btVector3 min, max, toMin, toMax;
        capsule->getAabb(fromPose, min, max);
        capsule->getAabb(toPose, toMin, toMax);
        min.setMin(toMin);
        max.setMax(toMax);
        const btVector3 slack(kSweepSlack, kSweepSlack, kSweepSlack);
        min -= slack;
        max += slack;
        for (const Neighbourhood::Near& near : neighbourhood_->objects()) {
            if (callback.m_closestHitFraction == 0.0f) {
                break;
            }
            if (!TestAabbAgainstAabb2(min, max, near.min, near.max)) {
                continue;
            }
            btCollisionObject* object = near.object;
            if (upright &&
                SweepOntoBox(*upright, from, direction.y > 0.0f, distance, *object, callback)) {
                continue;
            }
            btCollisionWorld::objectQuerySingle(capsule, fromPose, toPose, object,
                                                object->getCollisionShape(),
                                                object->getWorldTransform(), callback, 0.0f);
        }
    } else {
        world()->bulletWorld().convexSweepTest(capsule, fromPose, toPose, callback);
    }
    passedTouching_ = passedTouching_ || callback.passedTouching();
    if (!callback.hit()) {
        return false;
    }
    hit.distance = callback.m_closestHitFraction * distance;
    hit.normal = callback.normal();
    hit.collider = callback.other();
    return true;
}

glm::vec3 CharacterController::Depenetrate(glm::vec3 position, bool& clear) {
    btCollisionObject& object = *standaloneObject();
    const LayerMask felt = world()->layerCollisions().CollisionMask(layer());
    clear = false;
    for (int i = 0; i < kMaxDepenetration; ++i) {
        object.setWorldTransform(Upright(position));
        PenetrationCallback callback(*world(), *this, object);
        PenetrationProbe probe(*world(), *this, object, callback);
        btVector3 min, max;
        shape()->getAabb(object.getWorldTransform(), min, max);
        probe.SetBox(min, max);
        world()->FindInBox(ToGlm(min), ToGlm(max), felt, probe);
        if (callback.deepest() >= -1e-4f) {
            clear = true;
            break;
        }
        position += callback.normal() * (-callback.deepest() + 1e-4f);
    }
    return position;
}

// Tells whether the last Move ended free of overlap at this very centre with the scenery
// unchanged. The comparison is exact: any shift, other world, other layer mask or new epoch brings
// the overlap test back.
bool CharacterController::StillClear(const glm::vec3& start, LayerMask felt,
                                     std::uint64_t epoch) const {
    return clearance_.valid && clearance_.world == world() && clearance_.felt == felt &&
           clearance_.epoch == epoch && clearance_.centre == start;
}

// Moves as far as the first blocker allows, takes the blocked part out of what is left and
// repeats. The vertical pass stops on ground or a ceiling and slides down steep slopes; the across
// pass slides along walls and follows walkable ramps. Flags are added to those passed in, and
// landedOn is written only when the vertical pass ends on walkable ground.
glm::vec3 CharacterController::Slide(glm::vec3 position, glm::vec3 motion, bool vertical,
                                     unsigned& flags, const Collider** landedOn) const {
    const glm::vec3 wanted = motion;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float length = glm::length(motion);
        if (length < 1e-6f) {
            break;
        }
        const glm::vec3 direction = motion / length;
        SweepHit hit;
        // Looks one skin width beyond the motion, so the capsule also stops short of a wall it
        // would only just have reached.
        if (!Sweep(position, direction, length + skinWidth_, hit)) {
            position += motion;
            break;
        }
        // With length 1, skin 0.08 and a hit at 0.5, it travels 0.42 and has 0.58 left. A hit
        // nearer than the skin gives 0 instead of a step backwards.
        const float travel = std::clamp(hit.distance - skinWidth_, 0.0f, length);
        position += direction * travel;
        const glm::vec3& n = hit.normal;
        const bool walkable = Walkable(n);
        flags |= walkable ? CollisionFlags::kBelow
                          : (n.y < -kCeiling ? CollisionFlags::kAbove : CollisionFlags::kSides);
        glm::vec3 rest = direction * (length - travel);
        if (vertical) {
            if (walkable || n.y < 0.0f) {
                if (landedOn && walkable) {
                    *landedOn = hit.collider;
                }
                break;  // landed, or bumped the head
            }
            // Removing the part along the normal leaves the motion parallel to the surface.
            rest -= glm::dot(rest, n) * n;  // too steep to stand on: slide down it
        } else {
            // A walkable slope keeps its full normal, so the remaining motion gains height and
            // follows the ramp.
            glm::vec3 plane = n;
            if (!walkable) {
                // Walls and steep slopes are slid along horizontally, never climbed.
                plane = glm::vec3(n.x, 0.0f, n.z);
                // A surface facing almost straight up or down has no horizontal direction to slide
                // along.
                if (glm::length(plane) < 1e-6f) {
                    break;
                }
                plane = glm::normalize(plane);
            }
            rest -= glm::dot(rest, plane) * plane;
            // Compared with the first motion, not the current one, so several deflections can't
            // add up to a retreat. A head-on wall leaves nothing and ends here too.
            if (glm::dot(rest, wanted) <= 0.0f) {
                break;  // a corner would turn us back
            }
        }
        motion = rest;
    }
    return position;
}

// Undoes WorldCentre to get the object's position, then pushes the pose so that the collision
// object follows the transform at once.
void CharacterController::PlaceAt(const glm::vec3& centre) {
    transform().SetPosition(centre - this->centre());
    world()->PushPose(*this);
}

unsigned CharacterController::Move(const glm::vec3& motion) {
    if (!world()) {
        Log::Warningf("Move on \"{}\" ignored: the controller is not in a physics world",
                      gameObject().Path());
        return CollisionFlags::kNone;
    }
    world()->SyncForQuery();
    const glm::vec3 start = WorldCentre();
    const LayerMask felt = world()->layerCollisions().CollisionMask(layer());
    const std::uint64_t epoch = world()->SceneryEpoch(felt);
    if (StillAtRest(start, motion, felt, epoch)) {
        PlaceAt(start);
        velocity_ = glm::vec3(0.0f);
        return flags_;
    }
    bool clear = true;
    glm::vec3 position = StillClear(start, felt, epoch) ? start : Depenetrate(start, clear);
    passedTouching_ = false;
    unsigned flags = CollisionFlags::kNone;

    // Up by the step height, across, then down by what was climbed plus the vertical motion:
    // a step lower than stepOffset is walked onto, a taller one stops the capsule.
    const glm::vec3 across(motion.x, 0.0f, motion.z);
    const bool sideways = glm::dot(across, across) > 1e-12f;

    // Slides only shorten what is left to go, so no sweep of this Move reaches further from
    // here than all its parts laid end to end, each with its skin.
    Neighbourhood neighbourhood(*world(), *this);
    {
        const float reach = glm::length(across) + std::abs(motion.y) + stepOffset_ +
                            2.0f * skinWidth_ + kSweepSlack;
        btVector3 min, max;
        shape()->getAabb(Upright(position), min, max);
        const btVector3 margin(reach, reach, reach);
        world()->FindInBox(ToGlm(min - margin), ToGlm(max + margin), felt, neighbourhood);
    }
    neighbourhood_ = &neighbourhood;
    float climbed = 0.0f;
    if (sideways) {
        if (stepOffset_ > 0.0f && motion.y <= 0.0f) {
            SweepHit hit;
            const glm::vec3 up(0.0f, 1.0f, 0.0f);
            climbed = Sweep(position, up, stepOffset_ + skinWidth_, hit)
                          ? std::clamp(hit.distance - skinWidth_, 0.0f, stepOffset_)
                          : stepOffset_;
            position.y += climbed;
        }
        // Standing is decided by the vertical pass alone.
        unsigned acrossFlags = CollisionFlags::kNone;
        position = Slide(position, across, false, acrossFlags);
        flags |= acrossFlags & ~CollisionFlags::kBelow;
    }
    const Collider* ground = nullptr;
    position = Slide(position, glm::vec3(0.0f, motion.y - climbed, 0.0f), true, flags, &ground);

    neighbourhood_ = nullptr;
    PlaceAt(position);
    // Read back: the next Move starts from the transform, which may round the centre.
    clearance_ = {clear && !passedTouching_, world(), WorldCentre(), felt, epoch};
    flags_ = flags;
    NoteRest(start, position, motion, felt, epoch,
             flags == CollisionFlags::kBelow ? ground : nullptr);
    const double dt = engine().time().deltaTime;
    velocity_ = dt > 0.0 ? (position - start) / static_cast<float>(dt) : glm::vec3(0.0f);
    return flags;
}

// Requires the same motion as well as the same place, so a changed downward pull or any sideways
// push leads to a full Move.
bool CharacterController::StillAtRest(const glm::vec3& start, const glm::vec3& motion,
                                      LayerMask felt, std::uint64_t epoch) const {
    return rest_.valid && rest_.world == world() && rest_.felt == felt && rest_.epoch == epoch &&
           rest_.centre == start && rest_.motion == motion;
}

// Records whether this Move left the capsule exactly where it began while standing on ground. It
// is written after each full Move, so a Move that did shift the capsule also cancels an earlier
// rest.
void CharacterController::NoteRest(const glm::vec3& start, const glm::vec3& end,
                                   const glm::vec3& motion, LayerMask felt, std::uint64_t epoch,
                                   const Collider* ground) {
    // Ground that moves itself (another controller) can walk away unannounced.
    const bool stillGround = ground && !dynamic_cast<const CharacterController*>(ground);
    const bool sideways = motion.x != 0.0f || motion.z != 0.0f;
    // Exact equality is intended: even a tiny drift means that the next Move could end somewhere
    // else.
    rest_.valid = stillGround && !sideways && end == start;
    rest_.world = world();
    rest_.centre = start;
    rest_.motion = motion;
    rest_.felt = felt;
    rest_.epoch = epoch;
}

}  // namespace fo
