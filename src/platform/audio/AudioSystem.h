#pragma once
// The world's audio: the global listener (volume and pause) and every playing voice.
// Play heads advance with the real, unscaled frame time, so sound goes on while the game is
// paused with the time scale at 0; only the listener pause (or a source's own pause) holds a
// voice. Non-looping voices end when their play head reaches the clip's end, which at pitch p
// takes length / p seconds.
//
// Voices come from a fixed pool of `voiceLimit`, set aside up front so that playing a sound
// never allocates. When the pool is full, a new voice takes the place of the oldest one-shot
// or point voice (a shot's tail matters less than the shot fired now); when every voice is a
// source's own clip, the new one is refused. Each is logged once.
//
// Ownership: the system and its backend outlive the engine they are installed in (sources stop
// their voices when the engine tears its scene down), or Uninstall() comes first.

#include "platform/audio/AudioBackend.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace fo {

class Engine;
class GameObject;

struct VoiceRequest {
    AudioClipPtr clip;
    VoiceKind kind = VoiceKind::Source;
    float volume = 1.0f;  // see VoiceStart::volume
    float pitch = 1.0f;
    bool loop = false;
    bool ignoreListenerPause = false;
    float spatialBlend = 0.0f;
    glm::vec3 position{0.0f};
    GameObject* follow = nullptr;  // the voice's position tracks this object while it lives
    double offset = 0.0;           // seconds into the clip
    float fullVolumeDistance = kDefaultFullVolumeDistance;  // see VoiceStart
};

class AudioSystem final : public EngineSystem {
public:
    // More than a listener can tell apart; a crowd's gunfire still fits.
    static constexpr std::size_t kDefaultVoiceLimit = 64;

    explicit AudioSystem(AudioBackend& backend, std::size_t voiceLimit = kDefaultVoiceLimit);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Provides the system through engine.services() and registers it with the loop.
    void Install(Engine& engine);
    // Stops every voice and withdraws from the engine it was installed in.
    void Uninstall();

    // ---- the listener ----------------------------------------------------------------
    // 0..1 (clamped), applied on top of every voice.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Holds every voice that does not ignore the listener pause, one-shots included; they go
    // on from where they were when it is lifted. Voices started meanwhile wait too.
    bool pause() const { return pause_; }
    void SetPause(bool paused);

    // ---- voices ----------------------------------------------------------------------
    // 0 (logged) for a missing or empty clip. Needs Install() first.
    VoiceId StartVoice(const VoiceRequest& request);
    // Unknown or finished ids are ignored, so callers need not check first.
    void StopVoice(VoiceId id);
    void StopAll();
    bool IsVoiceLive(VoiceId id) const;
    // Seconds into the clip; 0 for an unknown voice.
    double VoiceTime(VoiceId id) const;
    void SetVoiceVolume(VoiceId id, float volume);
    void SetVoicePitch(VoiceId id, float pitch);
    void SetVoiceLoop(VoiceId id, bool loop);
    // A pause of the voice's own (AudioSource::Pause), apart from the listener pause.
    void SetVoicePaused(VoiceId id, bool paused);
    bool IsVoicePaused(VoiceId id) const;
    void SetVoiceIgnoresListenerPause(VoiceId id, bool ignore);
    void SeekVoice(VoiceId id, double seconds);
    std::size_t VoiceCount() const { return voices_.size(); }
    std::size_t VoiceLimit() const { return voiceLimit_; }

    AudioBackend& backend() { return backend_; }

    void OnFrame(Engine& engine) override;
    // Point voices belong to the scene that made them, like the engine's temporary one-shot
    // objects; sources stop on their own when their objects go.
    void OnSceneUnloading(Engine& engine) override;

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        VoiceKind kind = VoiceKind::Source;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool ignoreListenerPause = false;
        bool ownPause = false;
        bool heardPaused = false;  // what the backend was last told
        double head = 0.0;         // seconds into the clip
        double mark = 0.0;         // unscaled engine time the head is counted up to
        Ref<GameObject> follow;
        glm::vec3 position{0.0f};
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    double Now() const;
    bool Held(const Voice& v) const;
    // Counts the time since the voice's mark into its head, under its current pause state.
    // Runs before anything that changes how the head moves (pause, pitch).
    void Settle(Voice& v);
    void SyncPause(Voice& v);
    void FollowObject(Voice& v);
    // True when a non-looping voice has reached its end.
    bool Finished(Voice& v);
    // Frees a place in a full pool; false when no voice may give way.
    bool MakeRoom();
    // Stops (in the backend) and removes every voice `stops` says, keeping the others in order.
    void StopWhere(const auto& stops);

    AudioBackend& backend_;
    Engine* engine_ = nullptr;
    std::vector<Voice> voices_;  // oldest first
    std::size_t voiceLimit_;
    bool warnedStealing_ = false;
    bool warnedRefusing_ = false;
    VoiceId nextId_ = 1;
    float volume_ = 1.0f;
    bool pause_ = false;
};

}  // namespace fo
