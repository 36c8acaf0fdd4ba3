#include "platform/physics/ContactTracker.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderLookup.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <limits>

namespace fo {
namespace {

// Bullet keeps manifold points until the shapes are its contact breaking threshold (0.02)
// apart. A pair starts when the shapes really overlap and lasts until they are that far
// apart, so a body resting on the ground does not flicker in and out of contact.
constexpr float kEnterDistance = 0.0f;
constexpr float kKeepDistance = 0.02f;

// The collider's object, then its body's object when the collider sits below it.
std::vector<Component*> Receivers(Collider& self) {
    GameObject& own = self.gameObject();
    std::vector<Component*> receivers = own.GetComponents<Component>();
    Rigidbody* body = self.attachedRigidbody();
    if (body && &body->gameObject() != &own) {
        auto more = body->gameObject().GetComponents<Component>();
        receivers.insert(receivers.end(), more.begin(), more.end());
    }
    return receivers;
}

Collision MakeCollision(Collider& other, std::vector<ContactPoint> contacts,
                        const glm::vec3& impulse, const glm::vec3& relativeVelocity) {
    Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = other.attachedRigidbody();
    glm::vec3 sum(0.0f);
    for (const ContactPoint& p : contacts) {
        sum += p.normal;
    }
    const float length = glm::length(sum);
    collision.normal = length > 1e-6f ? sum / length : glm::vec3(0.0f);
    collision.contacts = std::move(contacts);
    collision.impulse = impulse;
    collision.relativeVelocity = relativeVelocity;
    return collision;
}

std::vector<ContactPoint> Mirrored(std::vector<ContactPoint> points) {
    for (ContactPoint& p : points) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
    }
    return points;
}

}  // namespace

struct ContactTracker::Touch {
    Collider* a = nullptr;  // the lower id
    Collider* b = nullptr;
    bool trigger = false;
    float minDistance = std::numeric_limits<float>::max();
    std::vector<ContactPoint> points;  // as a sees them
    glm::vec3 impulseOnA{0.0f};
};

struct ContactTracker::Event {
    Key key;
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    std::vector<ContactPoint> points;
    glm::vec3 impulseOnA{0.0f};
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
};

ContactTracker::Key ContactTracker::KeyOf(const Collider& x, const Collider& y) {
    return {std::min(x.id_, y.id_), std::max(x.id_, y.id_)};
}

void ContactTracker::AddPoints(const btPersistentManifold& manifold,
                               std::map<Key, Touch>& touches) {
    const btCollisionObject* objectA = manifold.getBody0();
    const btCollisionObject* objectB = manifold.getBody1();
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        if (point.getDistance() > kKeepDistance) {
            continue;
        }
        Collider* ca = ColliderOf(objectA, point.m_index0);
        Collider* cb = ColliderOf(objectB, point.m_index1);
        if (!ca || !cb || ca == cb || !ca->InWorld() || !cb->InWorld()) {
            continue;
        }
        const bool swap = cb->id_ < ca->id_;
        Touch& touch = touches[KeyOf(*ca, *cb)];
        if (!touch.a) {
            touch.a = swap ? cb : ca;
            touch.b = swap ? ca : cb;
            touch.trigger = ca->isTrigger() || cb->isTrigger();
        }
        touch.minDistance = std::min(touch.minDistance, point.getDistance());
        // Bullet's normal points from B to A; turn it towards the pair's lower id.
        const glm::vec3 towardsA = ToGlm(point.m_normalWorldOnB);
        const glm::vec3 normal = swap ? -towardsA : towardsA;
        const glm::vec3 at =
            0.5f * (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB()));
        touch.points.push_back({at, normal, point.getDistance(), touch.a, touch.b});
        touch.impulseOnA += normal * point.getAppliedImpulse();
    }
}

void ContactTracker::Step(btDispatcher& dispatcher) {
    std::map<Key, Touch> touches;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        AddPoints(*dispatcher.getManifoldByIndexInternal(i), touches);
    }

    std::vector<Tracked> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        auto touch = touches.find(it->first);
        if (touch == touches.end() || touch->second.minDistance > kKeepDistance) {
            if (it->second.trigger) {
                exits.push_back(it->second);
            }
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }

    // Everything is read before any game code runs: handlers may move, disable or add colliders.
    std::vector<Event> enters;
    for (auto& [key, touch] : touches) {
        if (pairs_.count(key) || touch.minDistance > kEnterDistance) {
            continue;
        }
        enters.push_back({key, touch.a, touch.b, touch.trigger, std::move(touch.points),
                          touch.impulseOnA, touch.a->ContactVelocity(),
                          touch.b->ContactVelocity()});
    }

    for (const Tracked& exit : exits) {
        Collider* a = exit.a.Get();
        Collider* b = exit.b.Get();
        if (a && b) {
            DeliverTriggerExit(*a, *b);
        }
    }
    for (const Event& event : enters) {
        DeliverEnter(event);
    }
}

void ContactTracker::DeliverEnter(const Event& event) {
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b || !a->InWorld() || !b->InWorld()) {
        return;  // an earlier handler took one of them out of the world
    }
    pairs_[event.key] = Tracked{event.a, event.b, event.trigger};
    if (event.trigger) {
        for (Component* c : Receivers(*a)) {
            c->OnTriggerEnter(*b);
        }
    } else {
        const Collision forA =
            MakeCollision(*b, event.points, event.impulseOnA, event.velocityB - event.velocityA);
        for (Component* c : Receivers(*a)) {
            c->OnCollisionEnter(forA);
        }
    }
    // A handler on a's side may have ended the pair; its exit has gone out already.
    b = event.b.Get();
    a = event.a.Get();
    if (!a || !b || !pairs_.count(event.key)) {
        return;
    }
    if (event.trigger) {
        for (Component* c : Receivers(*b)) {
            c->OnTriggerEnter(*a);
        }
    } else {
        const Collision forB = MakeCollision(*a, Mirrored(event.points), -event.impulseOnA,
                                             event.velocityA - event.velocityB);
        for (Component* c : Receivers(*b)) {
            c->OnCollisionEnter(forB);
        }
    }
}

void ContactTracker::DeliverTriggerExit(Collider& a, Collider& b) {
    for (Component* c : Receivers(a)) {
        c->OnTriggerExit(b);
    }
    for (Component* c : Receivers(b)) {
        c->OnTriggerExit(a);
    }
}

void ContactTracker::Forget(Collider& collider, bool report) {
    std::vector<std::pair<Key, Tracked>> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.low == collider.id_ || it->first.high == collider.id_) {
            ended.emplace_back(it->first, it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    if (!report) {
        return;
    }
    for (const auto& [key, pair] : ended) {
        // A collider leaving because it is being destroyed no longer reads through a Ref,
        // yet it is whole until its exits are out.
        Collider* a = key.low == collider.id_ ? &collider : pair.a.Get();
        Collider* b = key.high == collider.id_ ? &collider : pair.b.Get();
        if (pair.trigger && a && b) {
            DeliverTriggerExit(*a, *b);
        }
    }
}

}  // namespace fo
