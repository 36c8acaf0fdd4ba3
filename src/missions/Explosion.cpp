/*
 * Does all the work of a blast in Start: it schedules its own removal, plays a sound and passes
 * every collider the physics world finds within radius to Reach. Reach works per collider, so an
 * object found through several colliders is handled once for each of them. Damage is the full
 * amount anywhere in the radius.
 */
#include "missions/Explosion.h"

#include "missions/DestructibleTarget.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/fpskit/enemies/BodyPart.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <utility>

void Explosion::Start() {
    // rotation is in degrees and the factor is pi / 180: 90 becomes about 1.571 radians.
    transform().SetRotation(glm::quat(rotation * 0.017453292f));
    // Scheduled first, so the object goes even when there is no physics world.
    engine().Destroy(&gameObject(), lifetime);
    PlaySound();
    auto* physics = engine().services().Get<fo::PhysicsWorld>();
    if (!physics) {
        fo::Log::Error("explosion: no physics world; nothing is reached");
        return;
    }
    for (fo::Collider* collider : physics->OverlapSphere(transform().Position(), radius)) {
        Reach(*collider);
    }
}

void Explosion::PlaySound() {
    const auto count = static_cast<int>(explodeSounds.size());
    auto* source = GetComponent<fo::AudioSource>();
    if (count < 2 || !source) {
        fo::Log::Error("explosion: needs an audio source and two sounds; it goes off silently");
        return;
    }
    // Starting at 1 leaves slot 0 out of the draw, which is why two clips are the minimum.
    const int pick = engine().random().Range(1, count);
    source->SetClip(explodeSounds[pick]);
    source->SetPitch(0.9f + 0.1f * engine().random().Value());
    source->PlayOneShot(explodeSounds[pick]);
    std::swap(explodeSounds[0], explodeSounds[pick]);
}

void Explosion::Reach(fo::Collider& collider) {
    fo::GameObject& object = collider.gameObject();
    const glm::vec3 centre = transform().Position();
    if (auto* body = object.GetComponent<fo::Rigidbody>()) {
        body->AddExplosionForce(power, centre, radius, 3.0f);
    }
    if (object.CompareTag("Exploder")) {
        // The tagged collider may sit on a child of the target, so the parents are searched too.
        // BlowApart ignores repeats from further colliders.
        if (auto* target = object.GetComponentInParent<DestructibleTarget>()) {
            target->BlowApart();
        }
    }
    fo::Log::Infof("hit.gameObject.tag =={}", object.tag());
    bool hurt = false;
    if (object.layer() == fo::Layer::kEnemy) {
        fo::Log::Infof("lNO=={}", object.layer());
        hurt = HurtEnemy(object);
    }
    fo::Log::Infof("Remote controle =={}", object.layer());
    // An enemy handler has had its damage already; the message would hurt it twice.
    if (!hurt) {
        object.SendMessageUpwards("Damage", damage);
    }
}

bool Explosion::HurtEnemy(fo::GameObject& object) {
    fo::kit::DamageInfo hit;
    hit.amount = damage;
    hit.kind = fo::kit::DamageKind::Explosion;
    hit.point = transform().Position();
    hit.direction = glm::vec3(0.0f);
    hit.attacker = &gameObject();
    hit.sourceName = "Remote";
    hit.fromPlayer = false;
    bool hurt = false;
    // The two checks are not exclusive: an object with both handlers takes the default 150 twice.
    if (auto* soldier = object.GetComponent<fo::kit::Soldier>()) {
        soldier->ApplyDamage(hit);
        hurt = true;
    }
    if (auto* part = object.GetComponent<fo::kit::BodyPart>()) {
        part->ApplyDamage(hit);
        hurt = true;
    }
    return hurt;
}
