// Ray casts and overlap queries of PhysicsWorld.

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderLookup.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <map>

namespace fo {
namespace {

// Bullet works in floats: rays longer than this lose precision and are shortened.
constexpr float kMaxRayLength = 1e5f;

// The rules of one query, shared by rays and overlaps. Proxies are judged coarsely first, then
// each collider exactly through Accepts, so a proxy let through is not yet a hit.
struct QueryFilter {
    LayerMask mask = kAllLayers;
    bool hitTriggers = false;
    const GameObject* ignored = nullptr;

    bool Accepts(const Collider& c) const {
        // The layer and trigger flag are read from the collider itself, not from the proxy's
        // filter group, so a change made since the last sync already counts here.
        return c.InWorld() && (mask & MaskOf(c.layer())) != 0 && (hitTriggers || !c.isTrigger()) &&
               !Ignores(c.gameObject());
    }
    bool Ignores(const GameObject& object) const {
        // The whole subtree below the ignored object is skipped too, so a caster does not hit
        // colliders on its own child objects. With null nothing is ignored.
        return ignored && (&object == ignored || object.IsDescendantOf(ignored));
    }
    // Broad-phase check: standalone objects are judged whole, bodies child by child later.
    bool AcceptsProxy(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsProxy* info = ProxyOf(object);
        if (!info) {
            return false;
        }
        // A body passes unconditionally because its colliders may differ in layer, trigger flag
        // and object; refusing it here could lose a child that matches.
        return info->collider ? Accepts(*info->collider) : true;
    }
};

// Bullet's broad phase finds the objects the ray's box crosses; the shapes are then hit
// exactly, in closed form (Bullet's general convex ray cast is slower and approximate).
class RayCallback final : public btBroadphaseRayCallback {
public:
    // `direction` must be of unit length: reach_, m_lambda_max and the hit distances are all
    // measured along it in world units. Both callers pass the result of RayOf.
    RayCallback(const glm::vec3& origin, const glm::vec3& direction, float length,
                const QueryFilter& filter, bool all)
        : origin_(origin), direction_(direction), reach_(length), filter_(filter), all_(all) {
        for (int i = 0; i < 3; ++i) {
            // A zero component cannot be inverted, so a huge value stands in for it. Direction (0,
            // 0, -1) gives inverses (huge, huge, -1) and signs (0, 0, 1); the sign picks which
            // side of a box the ray meets first on that axis.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const PhysicsProxy* info = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!info) {
            return true;
        }
        if (info->collider) {
            Test(*info->collider);
        } else if (info->body) {
            // The ray crossed the box of the whole compound, which says nothing about which child
            // it meets, so every collider of the body is tried.
            for (Collider* c : info->body->colliders()) {
                Test(*c);
            }
        }
        // The result does not end the walk: LayeredBroadphase::WalkRay ignores it and is cut short
        // through m_lambda_max instead.
        return true;
    }

    struct Hit {
        Collider* collider = nullptr;
        shape::RayEntry entry;
    };
    std::vector<Hit>& hits() { return hits_; }
    // The nearest hit, of a ray that keeps only that.
    const std::optional<Hit>& nearest() const { return nearest_; }

private:
    void Test(Collider& collider) {
        if (!filter_.Accepts(collider)) {
            return;
        }
        // No distances are compared in this method. Keeping the nearest hit relies on reach_ being
        // passed in, so that an entry beyond it is not returned.
        auto entry = collider.IntersectInWorld(origin_, direction_, reach_);
        if (!entry) {
            return;
        }
        if (!all_) {
            // With a reach of 50, a hit at 12 shortens both limits to 12. A later collider then
            // has to be entered within 12 to replace it, and tree nodes entered beyond 12 are
            // dropped unopened. The two values must change together.
            reach_ = entry->distance;  // only nearer hits matter from now on
            m_lambda_max = reach_;     // and the broad phase stops looking further
            nearest_ = Hit{&collider, *entry};
            return;
        }
        // The reach stays at full length here, so hits gather in the order the trees are walked,
        // not by distance.
        hits_.push_back({&collider, *entry});
    }

    glm::vec3 origin_;
    glm::vec3 direction_;
    float reach_;
    QueryFilter filter_;
    bool all_;
    std::vector<Hit> hits_;
    std::optional<Hit> nearest_;
};

struct Ray {
    glm::vec3 unit{0.0f};
    float length = 0.0f;
};

// The ray's direction and length, or nothing for a ray without either.
std::optional<Ray> RayOf(const glm::vec3& direction, float maxDistance) {
    const float d = glm::length(direction);
    // Both tests are negated so that NaN fails them as well. Direction (0, 3, 4) with maxDistance
    // 10 gives unit (0, 0.6, 0.8) and length 10: the distance is in world units, not multiples of
    // the direction. An infinite maxDistance is cut to kMaxRayLength.
    if (!(d > 1e-8f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    return Ray{direction / d, std::min(maxDistance, kMaxRayLength)};
}

RaycastHit ToRaycastHit(const glm::vec3& origin, const glm::vec3& unit, const RayCallback::Hit& h) {
    return {h.collider,
            &h.collider->gameObject(),
            h.collider->attachedRigidbody(),
            origin + unit * h.entry.distance,
            h.entry.normal,
            h.entry.distance};
}

// Collects the colliders that touch a probe object. Bullet reports contact points, not objects, so
// one collider can be added several times; JoinOrder removes the repeats.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject& probe, const QueryFilter& filter)
        : probe_(probe), filter_(filter) {}

    // Replaces Bullet's default group and mask test, so the query's own filter alone decides which
    // objects reach the narrow phase.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsProxy(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& /*point*/, const btCollisionObjectWrapper* a,
                             int /*partA*/, int indexA, const btCollisionObjectWrapper* b,
                             int /*partB*/, int indexB) override {
        // Bullet may pass the probe on either side, and the child index has to be taken from the
        // same side as the other object.
        const bool probeIsA = a->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper* other = probeIsA ? b : a;
        // A compound's child arrives with its own shape; fall back to the child index.
        Collider* collider = ColliderOfShape(other->getCollisionShape());
        if (!collider) {
            collider = ColliderOf(other->getCollisionObject(), probeIsA ? indexB : indexA);
        }
        // The second check is needed for bodies, which AcceptsProxy lets through whole.
        if (collider && filter_.Accepts(*collider)) {
            found_.push_back(collider);
        }
        return 0;
    }

    std::vector<Collider*>& found() { return found_; }

private:
    const btCollisionObject& probe_;
    QueryFilter filter_;
    std::vector<Collider*> found_;
};

// Colliders in the order they joined the world, each once.
class JoinOrder {
public:
    explicit JoinOrder(const std::vector<Collider*>& all) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            rank_[all[i]] = i;
        }
    }
    void SortUnique(std::vector<Collider*>& list) const {
        // `at` throws for a collider missing from the list given to the constructor, so both must
        // come from the same world.
        std::sort(list.begin(), list.end(),
                  [this](Collider* x, Collider* y) { return rank_.at(x) < rank_.at(y); });
        // unique drops only neighbours, hence the sort first: found C, A, C with ranks A 0 and C 2
        // becomes A, C, C and then A, C.
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }

private:
    std::map<Collider*, std::size_t> rank_;
};

}  // namespace

void PhysicsWorld::CastRay(const glm::vec3& from, LayerMask mask,
                           btBroadphaseRayCallback& callback) {
    // The sync comes before the walk, since the trees hold boxes and groups as of the last one.
    SyncForQuery();
    bullet_->broadphase.RayTest(ToBt(from), TreeMask(mask), callback);
}

// Works on the boxes as they stand: unlike CastRay, it does not sync first. The callback receives
// proxies whose boxes meet the given one, not exact shape overlaps.
void PhysicsWorld::FindInBox(const glm::vec3& min, const glm::vec3& max, LayerMask mask,
                             btBroadphaseAabbCallback& callback) {
    bullet_->broadphase.AabbTest(ToBt(min), ToBt(max), TreeMask(mask), callback);
}

LayerMask PhysicsWorld::TreeMask(LayerMask mask) const {
    // The broad phase knows objects by the layers of the last sync; a layer set since is
    // looked for everywhere.
    const bool layersSynced = !engine_ || engine_->LayerChanges() == syncedLayerChanges_;
    // An object moved from layer 2 to layer 5 since the sync still counts as layer 2 in its tree,
    // so a mask of layer 5 alone could skip that tree. Widening the mask costs only time, as
    // QueryFilter still checks the current layer.
    return layersSynced ? mask : kAllLayers;
}

// Line-of-sight checks of a crowd cast every frame: the nearest hit is kept without a list.
std::optional<RaycastHit> PhysicsWorld::CastNearest(const glm::vec3& origin,
                                                    const glm::vec3& direction, float maxDistance,
                                                    LayerMask layerMask, bool hitTriggers,
                                                    const GameObject* ignored) {
    const auto ray = RayOf(direction, maxDistance);
    if (!ray) {
        return std::nullopt;
    }
    RayCallback callback(origin, ray->unit, ray->length,
                         QueryFilter{layerMask, hitTriggers, ignored}, false);
    CastRay(origin, layerMask, callback);
    if (!callback.nearest()) {
        return std::nullopt;
    }
    return ToRaycastHit(origin, ray->unit, *callback.nearest());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 LayerMask layerMask, bool hitTriggers) {
    const auto ray = RayOf(direction, maxDistance);
    if (!ray) {
        return {};
    }
    RayCallback callback(origin, ray->unit, ray->length, QueryFilter{layerMask, hitTriggers}, true);
    CastRay(origin, layerMask, callback);
    std::vector<RaycastHit> hits;
    for (const RayCallback::Hit& h : callback.hits()) {
        hits.push_back(ToRaycastHit(origin, ray->unit, h));
    }
    // Hits at equal distance come in no particular order, as std::sort is not stable.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layerMask,
                                                bool hitTriggers) {
    return CastNearest(origin, direction, maxDistance, layerMask, hitTriggers, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::RaycastIgnoring(const glm::vec3& origin,
                                                        const glm::vec3& direction,
                                                        float maxDistance,
                                                        const GameObject& ignored,
                                                        LayerMask layerMask, bool hitTriggers) {
    return CastNearest(origin, direction, maxDistance, layerMask, hitTriggers, &ignored);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius,
                                                   LayerMask layerMask, bool hitTriggers) {
    // Written as a negation so that NaN is refused too.
    if (!(radius >= 0.0f)) {
        Log::Errorf("OverlapSphere radius {} refused: it must be 0 or more", radius);
        return {};
    }
    SyncForQuery();
    // A radius of 0 is allowed and becomes 0.0001, so a point query still has a sphere to test
    // with.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world, so nothing has to be removed afterwards; it and the
    // sphere only need to outlive contactTest.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback callback(probe, QueryFilter{layerMask, hitTriggers});
    bulletWorld().contactTest(&probe, callback);
    // The ranks are rebuilt on each call, so the cost grows with all colliders in the world, not
    // just those found.
    JoinOrder(colliders_).SortUnique(callback.found());
    return std::move(callback.found());
}

std::vector<BoxCollider*> PhysicsWorld::StaticBoxColliders(LayerMask layerMask) const {
    std::vector<BoxCollider*> boxes;
    for (Collider* c : colliders_) {
        auto* box = dynamic_cast<BoxCollider*>(c);
        // Static here means having no attached Rigidbody of any kind. The colliders are read
        // directly, without Bullet, and keep the order of colliders_.
        if (box && !c->isTrigger() && !c->attachedRigidbody() &&
            (layerMask & MaskOf(c->layer())) != 0) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

}  // namespace fo
