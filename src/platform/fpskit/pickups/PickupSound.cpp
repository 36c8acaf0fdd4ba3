/*
 * Plays a named clip at a world position, giving up quietly when any requirement is absent.
 */
#include "platform/fpskit/pickups/PickupSound.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/PlayClipAtPoint.h"
#include "platform/engine/Engine.h"

namespace fo::kit {

void PlayPickupSound(Engine& engine, const std::string& clipName, const glm::vec3& where) {
    auto* clips = engine.services().Get<ClipLibrary>();
    // The null test on clips must precede Has, and Has guards the Get below.
    if (clipName.empty() || !clips || !engine.services().Get<AudioSystem>() ||
        !clips->Has(clipName)) {
        return;
    }
    PlayClipAtPoint(engine, clips->Get(clipName), where);
}

}  // namespace fo::kit
