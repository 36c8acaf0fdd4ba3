#pragma once
// A model built from primitive shapes, as content describes one (a weapon in the hand and in
// the shop): each part is a shape in one colour, placed, sized and turned in the model's own
// frame (+Z forward along a barrel, +Y up, metres, Euler angles in degrees).

#include "platform/ui/MeshRenderer.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <vector>

namespace fo {

class GameObject;

struct ModelPart {
    PrimitiveType shape = PrimitiveType::Cube;
    Color color = Color::White();
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 rotation{0.0f};
};

// One "Look" child of `owner` with a MeshRenderer per part, the model's origin at `origin` in
// the owner's frame; on the owner's layer.
void BuildModelLooks(GameObject& owner, const std::vector<ModelPart>& parts,
                     const glm::vec3& origin = glm::vec3(0.0f));

}  // namespace fo
