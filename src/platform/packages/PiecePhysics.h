#pragma once
// The physics half of the mesh exploder, in its own file: the UI toolkit's MeshRenderer.h and
// the physics module's Bounds.h each define a fo::Bounds, so no file may include both.

#include <glm/glm.hpp>

namespace fo {
class GameObject;
}

namespace fo::packages {

struct PieceBlast {
    glm::vec3 centre{0.0f};
    float force = 0.0f;
    float radius = 0.0f;
    float upwards = 0.0f;
};

// A unit box collider and a rigid body of `mass`, pushed by the blast.
void AddPiecePhysics(GameObject& piece, float mass, const PieceBlast& blast);
// Switches off every collider on the object and below it.
void DisableColliders(GameObject& object);

}  // namespace fo::packages
