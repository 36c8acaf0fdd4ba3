#pragma once
// Soldiers move as their animator says: legs swing and the body bobs while walking (faster and
// wider when running), the rifle comes up to the shoulder while shooting, and the kit's own
// fall takes over once dead. Only the drawn looks move; the body parts the game hits stay put.

#include <glm/glm.hpp>

namespace fo {
class MeshRenderer;
}

namespace fo::frontend {

// The model matrix to draw `renderer` with: `model` itself unless it is part of a soldier's
// look, which is then posed for the soldier's state at `time` (seconds).
glm::mat4 PosedModel(const MeshRenderer& renderer, const glm::mat4& model, double time);

}  // namespace fo::frontend
