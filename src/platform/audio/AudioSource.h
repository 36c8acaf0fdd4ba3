#pragma once
// A sound emitter on a scene object: its own clip (Play / Stop / Pause) plus any number of
// one-shots on top (PlayOneShot), all positioned at the object and honouring the listener pause.
//
// isPlaying(): true from Play until the clip ends or the source is stopped, and while any of
// its one-shots is sounding. A pause of the source's own (Pause) makes it false; the listener
// pause does not, as with the engine's listener: the source is still playing, only unheard.
//
// Play on a disabled source (or one on an inactive object) does nothing but warn; disabling
// stops everything the source plays. Needs the AudioSystem provided through engine.services().

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"

#include <vector>

namespace fo {

class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return clip_; }
    // Assigning a clip stops the source's own clip (not its one-shots).
    void SetClip(AudioClipPtr clip);
    // 0..1 (clamped); applies at once to everything the source plays.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // 0..3 (clamped; below 0 is warned about). Pitch 2 plays twice as fast, ending in half
    // the time.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Plays the clip each time the source becomes enabled on an active object.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    // Silent while muted, but the play head goes on.
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore);
    // 0 flat (music, interface), 1 heard from the object's position.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);

    // Starts the clip from its start (or from a time set before), or resumes it when the
    // source is paused.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // The clip once on top of whatever plays, at this source's volume times volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    bool isPlaying() const;
    bool isPaused() const { return ownPause_; }
    // Seconds into the source's own clip. Setting it while stopped chooses where the next
    // Play starts.
    double time() const;
    void SetTime(double seconds);

    std::string TypeName() const override { return "AudioSource"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* System() const;
    VoiceRequest Request(const AudioClipPtr& clip, VoiceKind kind, float volumeScale) const;
    float HeardVolume(float volumeScale) const { return mute_ ? 0.0f : volume_ * volumeScale; }
    // Drops one-shots that have ended.
    void PruneOneShots();
    void ForEachVoice(AudioSystem& system, const auto& fn);

    struct OneShot {
        VoiceId id = 0;
        float volumeScale = 1.0f;
    };

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    bool ignoreListenerPause_ = false;
    float spatialBlend_ = 0.0f;

    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    bool ownPause_ = false;
    double startAt_ = 0.0;
};

}  // namespace fo
