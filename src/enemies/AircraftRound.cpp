/*
 * Moves a round forward one physics step at a time, casting a ray over the stretch it is about to
 * cover before moving. A hit sends the damage message and ends the round, otherwise it advances
 * until its lifetime is used up.
 */
#include "enemies/AircraftRound.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/fpskit/Damage.h"
#include "platform/physics/PhysicsWorld.h"

void AircraftRound::FixedUpdate() {
    // Destroying the object need not stop further physics steps in the same frame, and this keeps
    // a round from hitting twice.
    if (spent_) {
        return;
    }
    const auto dt = static_cast<float>(engine().time().fixedDeltaTime);
    const glm::vec3 here = transform().Position();
    if (age_ == 0.0f) {
        firedFrom_ = here;
    }
    age_ += dt;
    const glm::vec3 forward = transform().Forward();
    // The aircraft that fired it is not in the way.
    const fo::LayerMask mask = fo::kDefaultRaycastLayers & ~fo::MaskOf(fo::Layer::kAircraft);
    if (auto* physics = engine().services().Get<fo::PhysicsWorld>()) {
        // The ray is as long as the coming move, 1.6 units at speed 80 and a 0.02 s step, so thin
        // colliders are not jumped over.
        if (auto hit = physics->Raycast(here, forward, speed * dt, mask); hit && hit->gameObject) {
            spent_ = true;
            fo::kit::DamageInfo info;
            info.amount = damage;
            info.kind = fo::kit::DamageKind::Bullet;
            info.point = hit->point;
            info.direction = forward;
            info.sourceName = gameObject().name();
            info.origin = firedFrom_;
            hit->gameObject->SendMessageUpwards("Damage", info);
            engine().Destroy(&gameObject());
            return;
        }
    }
    transform().SetPosition(here + forward * speed * dt);
    if (age_ >= lifetime) {
        spent_ = true;
        engine().Destroy(&gameObject());
    }
}
