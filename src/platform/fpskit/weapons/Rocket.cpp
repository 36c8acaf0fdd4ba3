/*
 * Advances a rocket by one straight step per physics tick, casting a ray over the step before
 * moving so that a fast rocket cannot skip through a thin wall. A hit or the end of its lifetime
 * leads to Explode, which raises the blast and destroys the object.
 */
#include "platform/fpskit/weapons/Rocket.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/Blast.h"
#include "platform/physics/PhysicsWorld.h"

namespace fo::kit {

void Rocket::FixedUpdate() {
    if (exploded_) {
        return;
    }
    const auto dt = static_cast<float>(engine().time().fixedDeltaTime);
    age_ += dt;
    const glm::vec3 here = transform().Position();
    const float step = glm::length(velocity) * dt;
    // The step test also keeps a zero velocity away from normalize.
    if (auto* physics = engine().services().Get<PhysicsWorld>(); physics && step > 0.0f) {
        if (auto hit = physics->Raycast(here, glm::normalize(velocity), step, hitMask)) {
            Explode(hit->point);
            return;
        }
    }
    transform().SetPosition(here + velocity * dt);
    if (age_ >= lifetime) {
        Explode(transform().Position());
    }
}

void Rocket::Explode(const glm::vec3& at) {
    if (exploded_) {
        return;
    }
    // Set before Blast runs, so a call to Explode made during the blast returns at once.
    exploded_ = true;
    BlastSettings blast;
    blast.centre = at;
    blast.radius = blastRadius;
    blast.damage = blastDamage;
    blast.force = blastForce;
    blast.sourceName = sourceName;
    blast.attacker = shooter ? shooter.Get() : &gameObject();
    blast.fromPlayer = true;
    Blast(engine(), blast);
    engine().Destroy(&gameObject());
}

}  // namespace fo::kit
