#pragma once
// The audio backend of the desktop: mixes the engine's voices into SDL's output on SDL's
// audio thread. Positioned voices fall off with distance from the listener (the main camera,
// handed in each frame) and pan by which side they are on.

#include "platform/audio/AudioBackend.h"

#include <glm/glm.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fo::frontend {

class SdlAudioBackend final : public AudioBackend {
public:
    // Null with a reason when there is no audio device.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
    ~SdlAudioBackend() override;

    void StartVoice(const VoiceStart& voice) override;
    void StopVoice(VoiceId id) override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoicePitch(VoiceId id, float pitch) override;
    void SetVoiceLoop(VoiceId id, bool loop) override;
    void SetVoicePaused(VoiceId id, bool paused) override;
    void SetVoicePosition(VoiceId id, const glm::vec3& position) override;
    void SeekVoice(VoiceId id, double seconds) override;
    void SetMasterVolume(float volume) override;

    void SetListener(const glm::vec3& position, const glm::vec3& right);

    // Stereo float frames into `out` (interleaved, `frames` long); the audio thread's work.
    void Mix(float* out, int frames);
    int sampleRate() const { return sampleRate_; }

    // Gain of a positioned sound at a distance: full inside fullVolumeDistance, then falling
    // as fullVolumeDistance / distance, silent past kMaxDistance.
    static float DistanceGain(float distance,
                              float fullVolumeDistance = kDefaultFullVolumeDistance);

private:
    struct Voice {
        VoiceStart start;
        double cursor = 0.0;  // samples into the clip
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        glm::vec3 position{0.0f};
    };
    SdlAudioBackend();
    Voice* Find(VoiceId id);

    std::mutex mutex_;
    // A few dozen at most (the audio system's pool), searched in place: a map would allocate
    // for every shot.
    std::vector<Voice> voices_;
    float master_ = 1.0f;
    glm::vec3 listener_{0.0f};
    glm::vec3 listenerRight_{1.0f, 0.0f, 0.0f};
    unsigned device_ = 0;
    int sampleRate_ = 48000;
};

}  // namespace fo::frontend
