#pragma once
// The short sounds of pickups, played where the pickup was (it may be gone by the time the
// clip ends). Silent without an audio system or a clip of that name.

#include <glm/glm.hpp>

#include <string>

namespace fo {
class Engine;
}

namespace fo::kit {

void PlayPickupSound(Engine& engine, const std::string& clipName, const glm::vec3& where);

}  // namespace fo::kit
