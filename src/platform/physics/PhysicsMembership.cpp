// Which colliders and bodies are in a PhysicsWorld, and how each sits in Bullet: a solid
// collider under a Rigidbody is a child of that body's compound shape; every other collider
// (statics, triggers, the character capsule) is a Bullet object of its own.

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fo {

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.world_) {
        return;
    }
    collider.world_ = this;
    // A collider that leaves and comes back gets a new id, so contact pairs keyed by the old id
    // cannot match it.
    collider.id_ = nextId_++;
    collider.syncedTransformVersion_ = 0;  // the first sync checks it in full
    ++changes_;
    std::unique_ptr<btCollisionShape> previous;
    // The shape has to be ready before Place, which puts it into a Bullet object or into the
    // body's compound.
    collider.RefreshShape(previous);
    colliders_.push_back(&collider);
    Place(collider);
    collider.transform().AddWatch(collider);
    QueueSync(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool report) {
    if (collider.world_ != this) {
        return;
    }
    Unplace(collider);
    collider.transform().RemoveWatch(collider);
    DropFromSyncQueue(collider);
    std::erase(colliders_, &collider);
    // id_ keeps its value here, because Forget finds the collider's pairs by it.
    collider.world_ = nullptr;
    ++changes_;
    // Game code runs in the exits: the collider is already out of every query.
    contacts_->Forget(collider, report);
}

Rigidbody* PhysicsWorld::BodyFor(const Collider& collider) const {
    if (collider.MovesItself()) {
        return nullptr;
    }
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent()) {
        if (Rigidbody* body = o->GetComponent<Rigidbody>()) {
            // The nearest Rigidbody up the hierarchy decides. If it is not in this world the
            // collider counts as having no body, and bodies further up are not tried.
            return body->world_ == this ? body : nullptr;
        }
    }
    return nullptr;
}

void PhysicsWorld::Place(Collider& collider) {
    Rigidbody* body = BodyFor(collider);
    // Set before AddStandalone, which copies it into the proxy and chooses between kinematic and
    // static by it.
    collider.body_ = body;
    if (body && !collider.isTrigger_) {
        body->attached_.push_back(&collider);
        RebuildBody(*body);
    } else {
        AddStandalone(collider);
    }
}

void PhysicsWorld::Unplace(Collider& collider) {
    // object_ tells how the collider was placed. isTrigger_ would not do, as it may have changed
    // since then.
    if (collider.object_) {
        RemoveStandalone(collider);
    } else if (Rigidbody* body = collider.body_) {
        // Dropped from the list first, so that the rebuilt compound no longer contains it.
        std::erase(body->attached_, &collider);
        RebuildBody(*body);
    }
    collider.body_ = nullptr;
}

void PhysicsWorld::ApplyStandaloneFlags(Collider& collider) {
    btCollisionObject& object = *collider.object_;
    const bool mover = collider.body_ != nullptr || collider.MovesItself();
    int flags =
        mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    // Movers are kept from falling asleep. The forced call is needed because Bullet's plain
    // setActivationState does not leave DISABLE_DEACTIVATION, so a mover turned static would stay
    // awake.
    object.forceActivationState(mover ? DISABLE_DEACTIVATION : ACTIVE_TAG);
}

void PhysicsWorld::AddStandalone(Collider& collider) {
    collider.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.object_;
    object.setCollisionShape(collider.shape());
    collider.proxy_ = PhysicsProxy{&collider, collider.body_};
    // Bullet holds the address of a member, so the collider must stay where it is in memory for as
    // long as the object exists.
    object.setUserPointer(&collider.proxy_);
    ApplyStandaloneFlags(collider);
    // The synced fields record what Bullet was given. AddFiltered reads syncedLayer_, so it must
    // be set before that call.
    collider.syncedPosition_ = collider.WorldCentre();
    collider.syncedRotation_ = collider.WorldRotation();
    collider.syncedLayer_ = collider.layer();
    object.setWorldTransform(ToBt(collider.syncedPosition_, collider.syncedRotation_));
    AddFiltered(collider);
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
    btCollisionObject& object = *collider.object_;
    // Runs while the object still has its shape and pose, which give the box to search. A trigger
    // holds nothing up, so it wakes nobody.
    if (!collider.isTrigger_) {
        WakeBodiesTouching(object);  // what rested on it must fall
    }
    bullet_->world.removeCollisionObject(&object);
    collider.object_.reset();
}

// Bullet takes group and mask when an object is added, so a new layer, trigger flag or body takes
// effect by removing the object and adding it again. The object and its pose are kept.
void PhysicsWorld::RefilterStandalone(Collider& collider) {
    btCollisionObject& object = *collider.object_;
    bullet_->world.removeCollisionObject(&object);
    collider.proxy_.body = collider.body_;
    ApplyStandaloneFlags(collider);
    collider.syncedLayer_ = collider.layer();
    AddFiltered(collider);
}

void PhysicsWorld::AddFiltered(Collider& collider) {
    const int layer = collider.syncedLayer_;
    bullet_->world.addCollisionObject(collider.object_.get(), PairFilter::FilterGroupOf(layer),
                                      filter_->FilterMaskOf(layer));
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.world_) {
        return;
    }
    body.world_ = this;
    bodies_.push_back(&body);
    ++changes_;
    const btTransform pose = ToBt(body.transform().Position(), body.transform().Rotation());
    // The pose goes to the body, its interpolation state and its motion state alike, so Bullet has
    // no old pose left to interpolate from or to read back.
    body.body_->setWorldTransform(pose);
    body.body_->setInterpolationWorldTransform(pose);
    body.motion_->setWorldTransform(pose);
    body.writtenPosition_ = body.transform().Position();
    body.writtenRotation_ = body.transform().Rotation();
    // Colliders already in the world that now move with this body.
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        if (c->body_ == &body || BodyFor(*c) != &body) {
            continue;
        }
        // Takes the collider out of its former place, such as the compound of a body further up.
        // It also clears body_, so the new body is set after it.
        Unplace(*c);
        c->body_ = &body;
        if (c->isTrigger_) {
            AddStandalone(*c);
        } else {
            // Solids are only gathered here; the single RebuildShape after the loop builds the
            // compound for all of them before the body enters Bullet.
            body.attached_.push_back(c);
        }
    }
    body.RebuildShape();
    bullet_->world.addRigidBody(body.body_.get(), kAllFilterGroups, kAllFilterGroups);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.world_ != this) {
        return;
    }
    bullet_->world.removeRigidBody(body.body_.get());
    std::erase(bodies_, &body);
    // Must be cleared before the orphans are placed again, or BodyFor would return this body once
    // more.
    body.world_ = nullptr;
    ++changes_;
    std::vector<Collider*> orphans = body.attached_;
    body.attached_.clear();
    body.RebuildShape();
    for (Collider* c : colliders_) {
        // The body's triggers are standalone objects and so not in attached_; they are found
        // through body_ instead.
        if (c->body_ == &body && c->object_) {
            orphans.push_back(c);
            RemoveStandalone(*c);
        }
    }
    for (Collider* c : orphans) {
        c->body_ = nullptr;
        Place(*c);  // static now, or moving with a body further up
    }
}

void PhysicsWorld::ReAddBody(Rigidbody& body) {
    ++changes_;
    bullet_->world.removeRigidBody(body.body_.get());
    // Mass and flags change while the body is out, since Bullet sorts bodies into static and
    // moving ones as they are added.
    body.ApplyMassAndFlags();
    bullet_->world.addRigidBody(body.body_.get(), kAllFilterGroups, kAllFilterGroups);
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    // A body outside the world is not registered with Bullet, so its shape can change directly.
    if (!body.world_) {
        body.RebuildShape();
        return;
    }
    // Bullet needs a body out of the world while its shape changes.
    bullet_->world.removeRigidBody(body.body_.get());
    body.RebuildShape();
    bullet_->world.addRigidBody(body.body_.get(), kAllFilterGroups, kAllFilterGroups);
}

void PhysicsWorld::WakeBodiesTouching(const btCollisionObject& object) {
    if (bodies_.empty()) {
        return;  // a crowd's body parts move every frame: skip their boxes when nothing rests
    }
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // Widens the box on each side, to catch bodies resting with a small gap: a top at 1.00 reaches
    // 1.05, so a body whose box starts at 1.03 is woken.
    const btVector3 slop(0.05f, 0.05f, 0.05f);
    for (Rigidbody* body : bodies_) {
        btVector3 bmin, bmax;
        body->body_->getAabb(bmin, bmax);
        if (TestAabbAgainstAabb2(min - slop, max + slop, bmin, bmax)) {
            body->WakeUp();
        }
    }
}

}  // namespace fo
