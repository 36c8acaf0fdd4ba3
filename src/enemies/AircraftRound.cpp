/*
 * Each physics step casts a ray over the stretch the round is about to cover, then either delivers
 * the damage and ends the round or moves it and checks its age.
 */
#include "enemies/AircraftRound.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"

void AircraftRound::FixedUpdate() {
    // More physics steps can follow within a frame before the destroyed object goes; without this
    // flag one round could send its damage twice.
    if (spent_) {
        return;
    }
    const auto dt = static_cast<float>(engine().time().fixedDeltaTime);
    age_ += dt;
    const glm::vec3 here = transform().Position();
    const glm::vec3 forward = transform().Forward();
    // The aircraft that fired it is not in the way.
    const fo::LayerMask mask = fo::kDefaultRaycastLayers & ~fo::MaskOf(fo::Layer::kAircraft);
    if (auto* physics = engine().services().Get<fo::PhysicsWorld>()) {
        // The ray is as long as this step's move: 1.6 units at speed 80 and a 0.02 s step.
        if (auto hit = physics->Raycast(here, forward, speed * dt, mask); hit && hit->gameObject) {
            spent_ = true;
            hit->gameObject->SendMessageUpwards("Damage", damage);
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
