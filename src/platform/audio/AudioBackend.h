#pragma once
// Where voices are heard. The audio system decides what plays, for how long and how loud; a
// backend only renders it (the desktop front end's SDL output) or records it (headless runs
// and tests). Calls come from the main thread; a backend that mixes on its own thread locks.

#include "platform/audio/AudioClip.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace fo {

// Never 0; 0 means "no voice".
using VoiceId = std::uint64_t;

enum class VoiceKind {
    Source,   // an audio source's own clip (Play)
    OneShot,  // AudioSource::PlayOneShot
    AtPoint,  // PlayClipAtPoint
};

const char* ToString(VoiceKind kind);

// Most positioned sounds (steps, an enemy's shots) fall off from a couple of metres; a blast
// carries much further, so its voice asks for a larger distance.
inline constexpr float kDefaultFullVolumeDistance = 2.0f;

struct VoiceStart {
    VoiceId id = 0;
    AudioClipPtr clip;
    VoiceKind kind = VoiceKind::Source;
    // The source's volume times the one-shot scale, 0 while muted. The listener volume is not
    // in it: it comes through SetMasterVolume.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;        // started while the listener is paused
    double offset = 0.0;        // seconds into the clip
    float spatialBlend = 0.0f;  // 0 flat, 1 fully positioned
    glm::vec3 position{0.0f};
    // A positioned voice plays at full volume up to this distance, then falls off with it.
    float fullVolumeDistance = kDefaultFullVolumeDistance;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void StartVoice(const VoiceStart& voice) = 0;
    // Stopped by a caller or ended at its clip's end; the id is not used again.
    virtual void StopVoice(VoiceId id) = 0;
    virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
    virtual void SetVoicePitch(VoiceId id, float pitch) = 0;
    virtual void SetVoiceLoop(VoiceId id, bool loop) = 0;
    virtual void SetVoicePaused(VoiceId id, bool paused) = 0;
    virtual void SetVoicePosition(VoiceId id, const glm::vec3& position) = 0;
    virtual void SeekVoice(VoiceId id, double seconds) = 0;
    // The listener volume, 0..1, applied on top of every voice. Starts at 1.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace fo
