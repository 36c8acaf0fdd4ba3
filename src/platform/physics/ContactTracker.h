#pragma once
// Turns Bullet's touching pairs into enter and exit events. Pairs are tracked across steps, so
// a trigger reports one enter per entry and one exit when the pair ends: by moving apart, or
// at once when either collider leaves the world (disabled or destroyed). Events go to every
// component of both colliders' objects, and of the body's object when a collider sits on a
// child of its Rigidbody. Collisions report their enter only.

#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

class btDispatcher;
class btPersistentManifold;

namespace fo {

class Collider;
struct ContactPoint;

class ContactTracker {
public:
    // Reads the manifolds of the step just taken and delivers what changed.
    void Step(btDispatcher& dispatcher);
    // The collider is leaving the world: its pairs end now, with trigger exits if `report`.
    void Forget(Collider& collider, bool report);
    void Clear() { pairs_.clear(); }
    std::size_t PairCount() const { return pairs_.size(); }

private:
    struct Key {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Tracked {
        Ref<Collider> a;  // the lower id
        Ref<Collider> b;
        bool trigger = false;
    };
    struct Touch;
    struct Event;

    static Key KeyOf(const Collider& x, const Collider& y);
    static void AddPoints(const btPersistentManifold& manifold, std::map<Key, Touch>& touches);
    void DeliverEnter(const Event& event);
    static void DeliverTriggerExit(Collider& a, Collider& b);

    std::map<Key, Tracked> pairs_;
};

}  // namespace fo
