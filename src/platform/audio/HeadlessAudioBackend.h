#pragma once
// The backend of headless runs and tests: plays nothing, records every call with the clock
// reading it came at, and keeps the state a listener would hear so tests can ask about it.

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Clock.h"

#include <string>
#include <vector>

namespace fo {

enum class AudioEventKind { Start, Stop, Volume, Pitch, Loop, Pause, Resume, Move, Seek, Master };

const char* ToString(AudioEventKind kind);

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Start;
    VoiceId voice = 0;  // 0 for Master
    std::string clip;   // the voice's clip name
    VoiceKind voiceKind = VoiceKind::Source;
    float volume = 0.0f;  // voice volume (Start, Volume) or listener volume (Master)
    float pitch = 1.0f;
    bool loop = false;
    glm::vec3 position{0.0f};
    double offset = 0.0;                                    // Start, Seek
    float fullVolumeDistance = kDefaultFullVolumeDistance;  // Start
    double time = 0.0;                                      // clock reading when the call came
};

class HeadlessAudioBackend final : public AudioBackend {
public:
    // The clock the engine runs on, so event times line up with the frames.
    explicit HeadlessAudioBackend(const Clock& clock);

    void StartVoice(const VoiceStart& voice) override;
    void StopVoice(VoiceId id) override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoicePitch(VoiceId id, float pitch) override;
    void SetVoiceLoop(VoiceId id, bool loop) override;
    void SetVoicePaused(VoiceId id, bool paused) override;
    void SetVoicePosition(VoiceId id, const glm::vec3& position) override;
    void SeekVoice(VoiceId id, double seconds) override;
    void SetMasterVolume(float volume) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<AudioEvent> Events(AudioEventKind kind) const;
    void ClearEvents() { events_.clear(); }

    // What a listener would hear right now.
    struct LiveVoice {
        VoiceStart start;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        glm::vec3 position{0.0f};
    };
    // Valid until the next voice starts or stops.
    const LiveVoice* Voice(VoiceId id) const;
    std::size_t LiveVoiceCount() const { return live_.size(); }
    float masterVolume() const { return master_; }
    // Master volume times the voice's volume; 0 for a paused or finished voice.
    float AudibleVolume(VoiceId id) const;

private:
    AudioEvent& Record(AudioEventKind kind, VoiceId id);
    LiveVoice* Find(VoiceId id);

    const Clock& clock_;
    std::vector<AudioEvent> events_;
    // A few dozen at most, searched in place: a map would allocate for every voice started.
    std::vector<LiveVoice> live_;
    float master_ = 1.0f;
};

}  // namespace fo
