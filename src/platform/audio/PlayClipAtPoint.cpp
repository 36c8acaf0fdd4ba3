/*
 * Checks that there is a clip and an audio system, then hands the system a fully spatial request
 * and returns the id it answers with.
 */
#include "platform/audio/PlayClipAtPoint.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace fo {

VoiceId PlayClipAtPoint(Engine& engine, const AudioClipPtr& clip, const glm::vec3& position,
                        float volume, float fullVolumeDistance) {
    if (!clip) {
        Log::Warning("PlayClipAtPoint was called with a null AudioClip.");
        return 0;
    }
    AudioSystem* system = engine.services().Get<AudioSystem>();
    if (!system) {
        Log::Warningf("no audio system; \"{}\" at a point plays nothing", clip->name());
        return 0;
    }
    VoiceRequest request;
    request.clip = clip;
    request.kind = VoiceKind::AtPoint;
    // A volume of 1.5 is requested as 1 and -0.2 as 0; the distance is passed on as given.
    request.volume = std::clamp(volume, 0.0f, 1.0f);
    request.spatialBlend = 1.0f;
    request.position = position;
    request.fullVolumeDistance = fullVolumeDistance;
    return system->StartVoice(request);
}

}  // namespace fo
