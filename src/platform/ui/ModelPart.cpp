/*
 * Turns a list of part descriptions into child objects, one per part, each carrying its own
 * renderer.
 */
#include "platform/ui/ModelPart.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace fo {

void BuildModelLooks(GameObject& owner, const std::vector<ModelPart>& parts,
                     const glm::vec3& origin) {
    for (const ModelPart& part : parts) {
        GameObject* look = owner.engine().CreateObject("Look", &owner);
        look->SetLayer(owner.layer());
        // The origin shifts position only: origin z 1 and part z 0.5 give local z 1.5.
        look->transform().SetLocalPosition(origin + part.position);
        look->transform().SetLocalEulerAngles(part.rotation);
        look->transform().SetLocalScale(part.scale);
        look->AddComponent<MeshRenderer>(part.shape, part.color);
    }
}

}  // namespace fo
