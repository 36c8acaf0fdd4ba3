/*
 * Judges pairs of broad-phase proxies in two stages. needBroadphaseCollision compares the filter
 * groups first, then turns each proxy's client object into a PhysicsProxy and passes both to
 * ShouldPair. ShouldPair reduces each to a Side and compares owners, layers and motion. It reads
 * the matrix live, while the groups are copies taken when the object was added to Bullet.
 */
#include "platform/physics/PairFilter.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderLookup.h"
#include "platform/physics/Rigidbody.h"

namespace fo {
namespace {

struct Side {
    int layer = 0;
    bool trigger = false;
    bool mover = false;
    bool dynamic = false;
    const void* owner = nullptr;
    const GameObject* object = nullptr;
};

}  // namespace

// Collider internals are reached through friendship; keep the description in one place.
class PairFilterAccess {
public:
    static Side Describe(const PhysicsProxy& proxy) {
        Side side;
        if (const Collider* c = proxy.collider) {
            side.layer = c->layer();
            side.trigger = c->isTrigger_;
            side.mover = c->body_ != nullptr || c->MovesItself();
            // A trigger shares its owner with the compound of the body that carries it, so
            // ShouldPair refuses the two as parts of one thing.
            side.owner = c->body_ ? static_cast<const void*>(c->body_) : c;
            side.object = &c->gameObject();
        } else if (const Rigidbody* rb = proxy.body) {
            side.layer = rb->gameObject().layer();
            side.mover = true;
            side.dynamic = !rb->isKinematic();
            side.owner = rb;
            side.object = &rb->gameObject();
        }
        // A proxy with neither pointer leaves owner null, which ShouldPair refuses.
        return side;
    }
};

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    if (!GroupsMeet(proxy0->m_collisionFilterGroup, proxy0->m_collisionFilterMask,
                    proxy1->m_collisionFilterGroup, proxy1->m_collisionFilterMask)) {
        return false;
    }
    const PhysicsProxy* a = ProxyOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsProxy* b = ProxyOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    return a && b && ShouldPair(*a, *b);
}

bool PairFilter::ShouldPair(const PhysicsProxy& a, const PhysicsProxy& b) const {
    const Side sa = PairFilterAccess::Describe(a);
    const Side sb = PairFilterAccess::Describe(b);
    if (!sa.owner || !sb.owner || sa.owner == sb.owner || sa.object == sb.object) {
        return false;
    }
    if (!matrix_.Collide(sa.layer, sb.layer)) {
        return false;
    }
    if (sa.trigger || sb.trigger) {
        return sa.mover || sb.mover;
    }
    return sa.dynamic || sb.dynamic;
}

int PairFilter::FilterGroupOf(int layer) {
    // Layer 31 lands on the sign bit and gives a negative int, which is why GroupsMeet tests for
    // non-zero and not for greater than zero.
    return static_cast<int>(MaskOf(layer));
}

int PairFilter::FilterMaskOf(int layer) const {
    return static_cast<int>(matrix_.CollisionMask(layer));
}

}  // namespace fo
