#include "platform/physics/LayeredBroadphase.h"

#include "platform/physics/LayerCollisionMatrix.h"

#include <algorithm>
#include <bit>

namespace fo {
namespace {

// Stretch of a moved box ahead along its motion, as a share of its size. More stretch costs
// the sweeps, rays and pair search more than the refits it saves (measured on the hunting
// crowd of level 17).
constexpr btScalar kMovePrediction = 0.5f;

// Whether a Bullet object can make a pair with anything the pair filter admits: a trigger
// (with any mover) or a rigid body (dynamic ones with anything solid). The flags are set
// before an object joins, and a change re-adds it.
bool SeeksPairs(const void* userPtr) {
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    return object && (object->getInternalType() == btCollisionObject::CO_RIGID_BODY ||
                      !object->hasContactResponse());
}

// Hands the pair cache every leaf that meets one seeker's box; the cache's filter decides.
struct PairSeeker final : btDbvt::ICollide {
    btOverlappingPairCache& pairs;
    btDbvtProxy* seeker;
    PairSeeker(btOverlappingPairCache& cache, btDbvtProxy* proxy) : pairs(cache), seeker(proxy) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other != seeker) {
            pairs.addOverlappingPair(seeker, other);
        }
    }
};

}  // namespace

LayeredBroadphase::Tree::Tree(btOverlappingPairCache* pairs) : btDbvtBroadphase(pairs) {
    // Nothing is paired as it moves: SeekPairs does it once per step.
    m_deferedcollide = true;
    // Every step drops the pairs whose boxes parted; there are only the seekers' few.
    m_cupdates = 100;
    // A crowd walks its whole tree out of shape within seconds, and rays through it then
    // open most of the tree. Rebalancing a tenth of the moving set a step (Bullet's default
    // is a hundredth) costs less than those rays (measured on the hunting crowd of level 17).
    m_dupdates = 10;
    setVelocityPrediction(kMovePrediction);
}

LayeredBroadphase::LayeredBroadphase(const LayerCollisionMatrix& matrix)
    : matrix_(matrix), trees_{Tree(&pairs_), Tree(&pairs_)} {}

LayeredBroadphase::~LayeredBroadphase() = default;

int LayeredBroadphase::TreeFor(int collisionFilterGroup) const {
    const auto group = static_cast<unsigned>(collisionFilterGroup);
    if (!std::has_single_bit(group)) {
        return kMain;  // bodies carry every group
    }
    const int layer = std::countr_zero(group);
    return matrix_.Collide(layer, layer) ? kMain : kCrowd;
}

// A proxy's tree is the low bit of its id: ids are handed out in steps of two.
int LayeredBroadphase::TreeOf(const btBroadphaseProxy* proxy) const {
    return proxy->m_uniqueId & 1;
}

bool LayeredBroadphase::Walks(int tree, LayerMask mask) const {
    return (trees_[tree].groups & mask) != 0;
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin,
                                                  const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    const int index = TreeFor(collisionFilterGroup);
    Tree& tree = trees_[index];
    auto* proxy = static_cast<btDbvtProxy*>(tree.createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                                             collisionFilterGroup,
                                                             collisionFilterMask, dispatcher));
    nextId_ += 2;
    proxy->m_uniqueId = nextId_ + index;
    tree.groups |= static_cast<LayerMask>(collisionFilterGroup);
    if (SeeksPairs(userPtr)) {
        seekers_.push_back(proxy);
    }
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    std::erase(seekers_, proxy);
    trees_[TreeOf(proxy)].destroyProxy(proxy, dispatcher);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, btDispatcher* dispatcher) {
    trees_[TreeOf(proxy)].setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                                btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    for (Tree& tree : trees_) {
        tree.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
    }
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    for (Tree& tree : trees_) {
        tree.aabbTest(aabbMin, aabbMax, callback);
    }
}

void LayeredBroadphase::RayTest(const btVector3& rayFrom, LayerMask mask,
                                btBroadphaseRayCallback& callback) {
    for (int i = 0; i < 2; ++i) {
        if (Walks(i, mask)) {
            for (const btDbvt& set : trees_[i].m_sets) {
                WalkRay(set.m_root, rayFrom, callback);
            }
        }
    }
}

// Bullet's own ray walk reads the callback's reach once, before it starts. This one reads it
// at every node and visits the nearer child first, so a ray that keeps only its nearest hit
// (a soldier's line of sight through a crowd) stops walking what lies behind that hit.
void LayeredBroadphase::WalkRay(const btDbvtNode* root, const btVector3& from,
                                btBroadphaseRayCallback& callback) {
    const auto entry = [&](const btDbvtNode* node, btScalar& distance) {
        const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        return btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, distance,
                          0.0f, callback.m_lambda_max);
    };
    btScalar distance = 0.0f;
    if (!root || !entry(root, distance)) {
        return;
    }
    rayStack_.clear();
    rayStack_.push_back({root, distance});
    while (!rayStack_.empty()) {
        const RayStep step = rayStack_.back();
        rayStack_.pop_back();
        if (step.distance > callback.m_lambda_max) {
            continue;  // a nearer hit was found since it was pushed
        }
        if (step.node->isleaf()) {
            // The leaf's box is stretched ahead of its motion; the proxy's own box is tight,
            // and a crowd's rays pass many boxes they only graze.
            auto* proxy = static_cast<btBroadphaseProxy*>(step.node->data);
            const btVector3 tight[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
            if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, tight, distance,
                           0.0f, callback.m_lambda_max)) {
                callback.process(proxy);
            }
            continue;
        }
        RayStep children[2];
        int count = 0;
        for (const btDbvtNode* child : step.node->childs) {
            if (entry(child, distance)) {
                children[count++] = {child, distance};
            }
        }
        if (count == 2 && children[0].distance < children[1].distance) {
            std::swap(children[0], children[1]);
        }
        for (int i = 0; i < count; ++i) {
            rayStack_.push_back(children[i]);  // the nearer last, to be taken first
        }
    }
}

void LayeredBroadphase::AabbTest(const btVector3& aabbMin, const btVector3& aabbMax, LayerMask mask,
                                 btBroadphaseAabbCallback& callback) {
    for (int i = 0; i < 2; ++i) {
        if (Walks(i, mask)) {
            trees_[i].aabbTest(aabbMin, aabbMax, callback);
        }
    }
}

void LayeredBroadphase::SeekPairs() {
    for (btDbvtProxy* seeker : seekers_) {
        PairSeeker collector(pairs_, seeker);
        for (Tree& tree : trees_) {
            for (const btDbvt& set : tree.m_sets) {
                set.collideTV(set.m_root, seeker->leaf->volume, collector);
            }
        }
    }
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    SeekPairs();
    for (Tree& tree : trees_) {
        // Without deferred pairs, collide only tidies: rebalances the trees, moves the proxies
        // that kept still to the fixed set and drops the pairs whose boxes parted.
        tree.m_deferedcollide = false;
        tree.collide(dispatcher);
        tree.m_deferedcollide = true;
        tree.performDeferredRemoval(dispatcher);
    }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btVector3 min, max;
    trees_[kMain].getBroadphaseAabb(aabbMin, aabbMax);
    trees_[kCrowd].getBroadphaseAabb(min, max);
    aabbMin.setMin(min);
    aabbMax.setMax(max);
}

void LayeredBroadphase::resetPool(btDispatcher* dispatcher) {
    for (Tree& tree : trees_) {
        tree.resetPool(dispatcher);
    }
    if (trees_[kMain].m_sets[0].empty() && trees_[kMain].m_sets[1].empty() &&
        trees_[kCrowd].m_sets[0].empty() && trees_[kCrowd].m_sets[1].empty()) {
        nextId_ = 0;
    }
}

}  // namespace fo
