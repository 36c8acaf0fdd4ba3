/*
 * Moves a round by casting a ray over the distance it covers this frame, so a fast round cannot
 * jump a thin collider between two frames. The round either ends at a hit or moves the full step.
 */
#include "platform/flightkit/FlightProjectile.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace fo::flight {

void FlightProjectile::Update() {
    // At speed 200 and a 0.02 s frame the ray is 4 units long.
    const auto step = speed * static_cast<float>(engine().time().deltaTime);
    if (hit_ || step <= 0.0f) {
        return;
    }
    const glm::vec3 from = transform().Position();
    const glm::vec3 direction = transform().Forward();
    if (auto* physics = engine().services().Get<PhysicsWorld>()) {
        for (const RaycastHit& h : physics->RaycastAll(from, direction, step)) {
            GameObject* own = shooter.Get();
            if (own && (h.gameObject == own || h.gameObject->IsDescendantOf(own))) {
                continue;
            }
            // Set before Destroy, so a further Update does nothing.
            hit_ = true;
            transform().SetPosition(h.point);
            h.gameObject->SendMessageUpwards("Damage", damage);
            engine().Destroy(&gameObject());
            return;
        }
    }
    transform().SetPosition(from + direction * step);
}

}  // namespace fo::flight
