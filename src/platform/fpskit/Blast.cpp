// One explosion. Everything in the sphere is gathered first, then pushed, reported and
// damaged, so damage that kills or removes things cannot change what this blast reaches.

#include "platform/fpskit/Blast.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/PlayClipAtPoint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/fpskit/Damage.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/BodyPart.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

namespace fo::kit {
namespace {

// What one blast damages once: a soldier (reached through any of its colliders, body parts
// included) or any other Damageable.
struct Target {
    Damageable* damageable = nullptr;
    Ref<Component> owner;  // the component behind `damageable`, to tell it is still there
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

Component* Owner(Damageable* d) {
    return dynamic_cast<Component*>(d);
}

// Body parts lead to their soldier, so a soldier is hurt once per blast, not once per limb.
Damageable* Resolve(Damageable* d) {
    if (auto* part = dynamic_cast<BodyPart*>(d)) {
        if (Soldier* soldier = part->soldier()) {
            return soldier;
        }
    }
    return d;
}

void Collect(Collider& collider, const glm::vec3& centre, std::vector<Target>& targets) {
    // On the collider's object or above it, as a bullet finds it.
    auto* damageable = collider.gameObject().GetComponentInParent<Damageable>();
    if (!damageable) {
        return;
    }
    damageable = Resolve(damageable);
    const glm::vec3 point = collider.ClosestPoint(centre);
    const float distance = glm::length(point - centre);
    auto same = [damageable](const Target& t) { return t.damageable == damageable; };
    if (auto it = std::find_if(targets.begin(), targets.end(), same); it != targets.end()) {
        if (distance < it->distance) {
            it->distance = distance;
            it->point = point;
        }
        return;
    }
    targets.push_back({damageable, Ref<Component>(Owner(damageable)), distance, point});
}

void Push(const std::vector<Rigidbody*>& bodies, const BlastSettings& blast) {
    for (Rigidbody* body : bodies) {
        body->AddExplosionForce(blast.force, blast.centre, blast.radius, blast.upwards);
    }
}

void PlaySound(Engine& engine, const glm::vec3& centre) {
    const auto* clips = engine.services().Get<ClipLibrary>();
    if (!clips || !engine.services().Get<AudioSystem>()) {
        return;
    }
    // A blast is as loud as the player's own gun anywhere near the fight; only a distant
    // one fades.
    constexpr float kHeardInFullWithin = 25.0f;
    PlayClipAtPoint(engine, clips->Get("Explosion"), centre, 1.0f, kHeardInFullWithin);
}

DamageInfo DamageAt(const BlastSettings& blast, const Target& target) {
    DamageInfo damage;
    const float falloff = blast.radius > 0.0f ? 1.0f - target.distance / blast.radius : 1.0f;
    damage.amount = blast.damage * std::clamp(falloff, 0.0f, 1.0f);
    damage.kind = DamageKind::Explosion;
    damage.point = target.point;
    const glm::vec3 away = target.point - blast.centre;
    damage.direction = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0, 1, 0);
    damage.attacker = blast.attacker;
    damage.sourceName = blast.sourceName;
    damage.fromPlayer = blast.fromPlayer;
    damage.origin = blast.centre;
    return damage;
}

}  // namespace

int Blast(Engine& engine, const BlastSettings& blast) {
    PlaySound(engine, blast.centre);
    if (KitEvents* events = KitEvents::Find(engine)) {
        events->exploded.Invoke(blast.centre, blast.radius);
    }
    auto* physics = engine.services().Get<PhysicsWorld>();
    if (!physics) {
        Log::Warningf("blast of \"{}\" with no physics world: nothing reached", blast.sourceName);
        return 0;
    }
    std::vector<Ref<Collider>> reached;
    std::vector<Rigidbody*> bodies;
    std::vector<Target> targets;
    for (Collider* collider :
         physics->OverlapSphere(blast.centre, blast.radius, blast.mask, false)) {
        reached.emplace_back(collider);
        if (Rigidbody* body = collider->attachedRigidbody();
            body && std::find(bodies.begin(), bodies.end(), body) == bodies.end()) {
            bodies.push_back(body);
        }
        Collect(*collider, blast.centre, targets);
    }
    Push(bodies, blast);

    if (KitEvents* events = KitEvents::Find(engine)) {
        for (const Ref<Collider>& collider : reached) {
            if (collider && collider->layer() == Layer::kEnemy) {
                events->explosionHitEnemy.Invoke(blast.sourceName, *collider);
            }
        }
    }

    int hit = 0;
    for (const Target& target : targets) {
        if (target.owner) {  // a listener or an earlier target may have removed it
            target.damageable->ApplyDamage(DamageAt(blast, target));
            ++hit;
        }
    }
    return hit;
}

}  // namespace fo::kit
