#pragma once
// A sound at a place in the world with no source to carry it (an explosion, a pickup that
// vanishes): a temporary positioned one-shot, gone when the clip ends or the scene unloads.
// It honours the listener pause like every source.

#include "platform/audio/AudioBackend.h"

#include <glm/glm.hpp>

namespace fo {

class Engine;

// The voice played, or 0 (logged) without a clip or an audio system. Heard at full volume
// up to `fullVolumeDistance` from the listener.
VoiceId PlayClipAtPoint(Engine& engine, const AudioClipPtr& clip, const glm::vec3& position,
                        float volume = 1.0f, float fullVolumeDistance = kDefaultFullVolumeDistance);

}  // namespace fo
