#pragma once
// The broad phase of PhysicsWorld: two of Bullet's dynamic-tree broad phases sharing one pair
// cache.
// - Objects on a layer that makes no contacts with itself (a crowd: the soldiers' capsules and
//   body parts) live in a tree of their own, so the queries that leave that layer out (every
//   move of a soldier) never walk the crowd. The tree is chosen as an object joins; a change
//   of the layer matrix re-adds every object, so it stays current.
// - Pairs are sought only from the objects the pair filter can pair with anything: triggers
//   and rigid bodies, each step against both trees. Two objects that are neither (a crowd, a
//   soldier and a wall) are never looked at together; the filter would refuse them anyway.
//
// Moved boxes are stretched ahead along their motion by half their size: a walking crowd's
// capsules and body parts then refit the tree every few frames instead of every frame.

#include "platform/engine/Layers.h"

#include <btBulletCollisionCommon.h>

#include <array>
#include <vector>

namespace fo {

class LayerCollisionMatrix;

class LayeredBroadphase final : public btBroadphaseInterface {
public:
    explicit LayeredBroadphase(const LayerCollisionMatrix& matrix);
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& callback, const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    // As rayTest and aabbTest, walking only the trees that hold objects on a layer of `mask`.
    // The ray runs from `rayFrom` as far as the callback's m_lambda_max, which the callback may
    // shorten as it finds hits.
    void RayTest(const btVector3& rayFrom, LayerMask mask, btBroadphaseRayCallback& callback);
    void AabbTest(const btVector3& aabbMin, const btVector3& aabbMax, LayerMask mask,
                  btBroadphaseAabbCallback& callback);

    // Objects in the crowd tree, and objects pairs are sought from.
    int CrowdCount() const {
        return trees_[kCrowd].m_sets[0].m_leaves + trees_[kCrowd].m_sets[1].m_leaves;
    }
    std::size_t SeekerCount() const { return seekers_.size(); }

private:
    enum { kMain = 0, kCrowd = 1 };
    struct Tree : btDbvtBroadphase {
        explicit Tree(btOverlappingPairCache* pairs);
        // Filter groups of every object this tree has held: a query outside them skips it.
        LayerMask groups = 0;
    };

    int TreeFor(int collisionFilterGroup) const;
    int TreeOf(const btBroadphaseProxy* proxy) const;
    bool Walks(int tree, LayerMask mask) const;
    void SeekPairs();
    void WalkRay(const btDbvtNode* root, const btVector3& from, btBroadphaseRayCallback& callback);

    const LayerCollisionMatrix& matrix_;
    btHashedOverlappingPairCache pairs_;
    std::array<Tree, 2> trees_;
    std::vector<btDbvtProxy*> seekers_;
    struct RayStep {
        const btDbvtNode* node = nullptr;
        btScalar distance = 0.0f;  // where the ray enters the node's box
    };
    std::vector<RayStep> rayStack_;  // kept between rays, so a ray allocates nothing
    // Proxy ids are shared by both trees: the pair cache tells pairs apart by them.
    int nextId_ = 0;
};

}  // namespace fo
