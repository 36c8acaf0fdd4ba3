#pragma once
// Soldiers are drawn in the pose their state calls for (kit::PoseFor): stride, carried or
// shouldered rifle with its kick, flinch and death, applied to the figure's named looks about
// hips, shoulders, waist and neck. Only the drawn looks move; the body parts the game hits
// stay put.

#include <glm/glm.hpp>

namespace fo {
class MeshRenderer;
namespace kit {
struct SoldierPoseSet;
}
}  // namespace fo

namespace fo::frontend {

// The model matrix to draw `renderer` with: `model` itself unless it is part of a soldier's
// figure, which is then posed for the soldier's state at game time `time` (seconds) with the
// stances and death of `poses`.
glm::mat4 PosedModel(const MeshRenderer& renderer, const glm::mat4& model, double time,
                     const kit::SoldierPoseSet& poses);

}  // namespace fo::frontend
