/*
 * Projects the shown markers onto a flat square map by taking their X and Z offsets from the
 * centre, dropping height and dividing by the range.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/MinimapMarker.h"

#include <algorithm>

namespace fo::packages {

std::vector<MinimapMark> Minimap::Marks() const {
    const GameObject* middle = centre.Get() ? centre.Get() : &gameObject();
    const glm::vec3 origin = middle->transform().Position();
    std::vector<MinimapMark> marks;
    for (MinimapMarker* marker : engine().FindObjectsOfType<MinimapMarker>()) {
        if (!marker->IsShown()) {
            continue;
        }
        MinimapMark mark;
        mark.marker = marker;
        mark.worldPosition = marker->transform().Position();
        const glm::vec3 offset = mark.worldPosition - origin;
        // The floor keeps a zero or negative range from dividing by zero or mirroring the map.
        glm::vec2 onMap = glm::vec2(offset.x, offset.z) / std::max(range, 0.001f);
        // Dividing by the larger axis keeps the direction: with range 60, an offset of (120, 30)
        // becomes (2, 0.5), then (1, 0.25).
        const float length = std::max(std::abs(onMap.x), std::abs(onMap.y));
        if (length > 1.0f) {
            onMap /= length;
            mark.clamped = true;
        }
        mark.mapPosition = onMap;
        marks.push_back(mark);
    }
    return marks;
}

}  // namespace fo::packages
