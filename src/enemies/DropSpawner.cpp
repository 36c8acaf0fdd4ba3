/*
 * Every frame it counts the tagged objects and drops one copy when there are too few and enough
 * frames have passed.
 */
#include "enemies/DropSpawner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/ui/MeshRenderer.h"

void DropSpawner::OnEnable() {
    if (auto* look = GetComponent<fo::MeshRenderer>()) {
        look->SetEnabled(false);
    }
}

void DropSpawner::Update() {
    if (templateName.empty()) {
        return;
    }
    const auto count = static_cast<int>(engine().FindGameObjectsWithTag(countedTag).size());
    ++frames_;
    const int threshold = framesBetween > 0 ? framesBetween : 10;
    // frames_ keeps rising while enough objects exist, so after a long full spell the next copy
    // drops on the first frame the count falls short.
    if (keepCount <= static_cast<float>(count) || frames_ < threshold) {
        return;
    }
    const glm::vec3 here = transform().Position();
    // The upper end is excluded: a scatter of 3 gives -3 to 2.
    const int rx = scatter > 0 ? engine().random().Range(-scatter, scatter) : 0;
    const int rz = scatter > 0 ? engine().random().Range(-scatter, scatter) : 0;
    // Reset before the creation, so a failed one also waits a full interval.
    frames_ = 0;
    fo::GameObject* copy = engine().Instantiate(
        templateName,
        {here.x + static_cast<float>(rx), here.y + 20.0f, here.z + static_cast<float>(rz)},
        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy) {
        return;
    }
    const glm::vec3 scale = copy->transform().LocalScale();
    copy->transform().SetLocalScale(
        {static_cast<float>(engine().random().Range(5, 20)), scale.x, scale.x});
}
