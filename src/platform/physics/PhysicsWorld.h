#pragma once
// The physics service on Bullet (btDiscreteDynamicsWorld, gravity -9.81 on Y). Each fixed step
// of the engine it moves static and kinematic colliders to their transforms, steps Bullet by
// exactly that fixed step, writes dynamic bodies back to their transforms and then delivers
// trigger and collision contacts. Colliders and bodies join the world they find among the
// engine's services when they are enabled, so install the world before scenes load.
//
// Runtime set-up: `physics.Install(engine)` (provides the service and adds the system). The
// world should outlive the engine, as services do; one that dies first must be uninstalled
// before it goes.

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Layers.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;
struct btBroadphaseAabbCallback;
struct btBroadphaseRayCallback;
class btCollisionWorld;

namespace fo {

class BoxCollider;
class Collider;
class ContactTracker;
class Engine;
class GameObject;
class PairFilter;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Provides the world through engine.services() and adds it to the loop; colliders and
    // bodies already enabled in the engine join at once.
    void Install(Engine& engine);
    // Takes the world out of the engine; every collider and body leaves it without events.
    void Uninstall(Engine& engine);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Layer pairs that make no contacts (all collide by default). Queries are not affected.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    const LayerCollisionMatrix& layerCollisions() const { return matrix_; }

    // When queries first move static and kinematic colliders to where their transforms are.
    // A sync looks only at colliders whose transforms or settings changed since the last, but
    // each moved one refits the broad phase, so by default it happens once per stretch
    // of the frame (each FixedUpdate pass, Update, routines with LateUpdate, end-of-frame
    // routines) at its first query, and again whenever colliders joined, left or changed size.
    // A static collider moved after that is found where it was until the next stretch; a
    // character controller's Move is seen at once.
    enum class QuerySync {
        kEachPhase,  // the default
        kEachQuery,  // exact, for few colliders or tests of moving statics
        kManual      // only physics steps and SyncTransforms()
    };
    QuerySync querySync() const { return querySync_; }
    void SetQuerySync(QuerySync mode) { querySync_ = mode; }
    void SyncTransforms();

    // ---- queries --------------------------------------------------------------------------
    // Nearest collider along the ray within maxDistance whose layer is in the mask (by default
    // every layer but "Ignore Raycast"). Colliders the ray starts inside are not hit; triggers
    // only with hitTriggers.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kInfinity,
                                      LayerMask layerMask = kDefaultRaycastLayers,
                                      bool hitTriggers = false);
    // The nearest hit as Raycast finds it, passing over the colliders of `ignored` and of
    // everything below it (a caster's own capsule and body parts).
    std::optional<RaycastHit> RaycastIgnoring(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, const GameObject& ignored,
                                              LayerMask layerMask = kDefaultRaycastLayers,
                                              bool hitTriggers = false);
    // Every collider along the ray (its nearest hit each), nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfinity,
                                       LayerMask layerMask = kDefaultRaycastLayers,
                                       bool hitTriggers = false);
    // Every collider touching or inside the sphere, in the order they joined the world.
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                         LayerMask layerMask = kAllLayers, bool hitTriggers = true);
    // Solid box colliders that move with no body: the static level geometry (the navigation
    // mesh is built from these), in the order they joined the world.
    std::vector<BoxCollider*> StaticBoxColliders(LayerMask layerMask = kAllLayers) const;

    std::size_t ColliderCount() const { return colliders_.size(); }
    // Colliders a sync has looked at again because their transform, size or centre changed
    // since the last one; the others are passed over, so this does not grow while nothing moves.
    std::uint64_t CollidersResynced() const { return collidersResynced_; }
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ContactPairCount() const;

    // Bullet itself, for the character controller's sweeps.
    btCollisionWorld& bulletWorld();
    // Whether a collider blocks a sweep by `mover` (solid, in this world, layers colliding).
    bool BlocksMover(const Collider& mover, const Collider& other) const;

    void OnFixedStep(Engine& engine, double dt) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    struct Bullet;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool report);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void ReAddBody(Rigidbody& body);

    Rigidbody* BodyFor(const Collider& collider) const;
    void Place(Collider& collider);
    void Unplace(Collider& collider);
    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void ApplyStandaloneFlags(Collider& collider);
    void RefilterStandalone(Collider& collider);
    // Adds a standalone collider's object to Bullet with the filter groups of its synced layer.
    void AddFiltered(Collider& collider);
    void RebuildBody(Rigidbody& body);
    // Moves a standalone collider's Bullet object to its transform; true if it moved.
    bool PushPose(Collider& collider);
    void WakeBodiesTouching(const btCollisionObject& object);
    void SyncAll();
    // Puts a collider whose transform or settings changed on the list the next sync works
    // through; the others are not looked at.
    void QueueSync(Collider& collider);
    void DropFromSyncQueue(Collider& collider);
    // Rebuilds the shape if its size changed and moves a standalone object to its transform.
    void SyncCollider(Collider& collider);
    void SyncForQuery();
    // A collider's shape or placement changed: the next query syncs whatever the phase.
    void NoteChange() { ++changes_; }
    // Grows whenever something a resting controller on a layer colliding with `felt` could
    // feel may have changed: membership, shapes, layers, a solid collider of those layers
    // moved, a kinematic body moved or a dynamic body stepped awake. Other controllers' own
    // moves are not counted: their sweeps keep them out of everyone. Moves are counted by
    // layer because a crowd's body parts walk with it on a layer its soldiers never feel.
    std::uint64_t SceneryEpoch(LayerMask felt) const;
    // Syncs for a query, then hands the callback what the broad phase finds along the ray
    // (from `from`, as far as the callback's reach) among the objects that may be on a layer
    // of `mask`.
    void CastRay(const glm::vec3& from, LayerMask mask, btBroadphaseRayCallback& callback);
    // What the broad phase finds in the box among the objects that may be on a layer of
    // `mask`, without syncing.
    void FindInBox(const glm::vec3& min, const glm::vec3& max, LayerMask mask,
                   btBroadphaseAabbCallback& callback);
    // The layers a broad-phase walk for `mask` must look at.
    LayerMask TreeMask(LayerMask mask) const;
    std::optional<RaycastHit> CastNearest(const glm::vec3& origin, const glm::vec3& direction,
                                          float maxDistance, LayerMask layerMask, bool hitTriggers,
                                          const GameObject* ignored);
    void DetachAll();

    std::unique_ptr<Bullet> bullet_;
    LayerCollisionMatrix matrix_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<ContactTracker> contacts_;
    Engine* engine_ = nullptr;
    std::vector<Collider*> colliders_;  // in the order they joined
    std::vector<Collider*> syncQueue_;  // changed since the last sync; null where one left
    std::vector<Rigidbody*> bodies_;
    QuerySync querySync_ = QuerySync::kEachPhase;
    std::uint64_t nextId_ = 1;
    // What the last query sync saw: frame, phase serial, physics steps and membership changes.
    struct SyncStamp {
        std::int64_t frame = -1;
        std::uint64_t phase = 0;
        std::uint64_t steps = 0;
        std::uint64_t changes = 0;
        bool operator==(const SyncStamp&) const = default;
    };
    SyncStamp Stamp() const;
    SyncStamp lastSync_;
    std::uint64_t steps_ = 0;
    std::uint64_t changes_ = 0;
    std::uint64_t sceneryMoves_ = 0;                         // moves felt on every layer
    std::array<std::uint64_t, Layer::kCount> layerMoves_{};  // solid colliders moved, by layer
    std::uint64_t syncedLayerChanges_ = 0;
    std::uint64_t collidersResynced_ = 0;
};

}  // namespace fo
