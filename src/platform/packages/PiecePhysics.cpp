/*
 * Gives an exploded piece its collider, body and push, and switches off the colliders of the
 * object it replaces.
 */
#include "platform/packages/PiecePhysics.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace fo::packages {

void AddPiecePhysics(GameObject& piece, float mass, const PieceBlast& blast) {
    // The collider keeps its default size of 1 and takes its real dimensions from the piece's
    // scale.
    piece.AddComponent<BoxCollider>();
    auto* body = piece.AddComponent<Rigidbody>();
    // The mass is set before the push, because an impulse changes speed in inverse proportion to
    // mass.
    body->SetMass(std::max(mass, 0.01f));
    body->AddExplosionForce(blast.force, blast.centre, blast.radius, blast.upwards,
                            ForceMode::Impulse);
}

void DisableColliders(GameObject& object) {
    for (Collider* c : object.GetComponentsInChildren<Collider>(true)) {
        c->SetEnabled(false);
    }
}

}  // namespace fo::packages
