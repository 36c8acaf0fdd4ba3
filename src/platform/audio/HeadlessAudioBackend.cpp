#include "platform/audio/HeadlessAudioBackend.h"

namespace fo {

const char* ToString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Start:
            return "start";
        case AudioEventKind::Stop:
            return "stop";
        case AudioEventKind::Volume:
            return "volume";
        case AudioEventKind::Pitch:
            return "pitch";
        case AudioEventKind::Loop:
            return "loop";
        case AudioEventKind::Pause:
            return "pause";
        case AudioEventKind::Resume:
            return "resume";
        case AudioEventKind::Move:
            return "move";
        case AudioEventKind::Seek:
            return "seek";
        case AudioEventKind::Master:
            return "master";
    }
    return "?";
}

AudioEvent& HeadlessAudioBackend::Record(AudioEventKind kind, VoiceId id) {
    AudioEvent& e = events_.emplace_back();
    e.kind = kind;
    e.voice = id;
    e.time = clock_.Now();
    if (auto it = live_.find(id); it != live_.end()) {
        const LiveVoice& v = it->second;
        e.clip = v.start.clip ? v.start.clip->name() : std::string();
        e.voiceKind = v.start.kind;
        e.volume = v.volume;
        e.pitch = v.pitch;
        e.loop = v.loop;
        e.position = v.position;
    }
    return e;
}

void HeadlessAudioBackend::StartVoice(const VoiceStart& voice) {
    live_[voice.id] =
        LiveVoice{voice, voice.volume, voice.pitch, voice.loop, voice.paused, voice.position};
    Record(AudioEventKind::Start, voice.id).offset = voice.offset;
}

void HeadlessAudioBackend::StopVoice(VoiceId id) {
    Record(AudioEventKind::Stop, id);
    live_.erase(id);
}

void HeadlessAudioBackend::SetVoiceVolume(VoiceId id, float volume) {
    if (auto it = live_.find(id); it != live_.end()) {
        it->second.volume = volume;
    }
    Record(AudioEventKind::Volume, id).volume = volume;
}

void HeadlessAudioBackend::SetVoicePitch(VoiceId id, float pitch) {
    if (auto it = live_.find(id); it != live_.end()) {
        it->second.pitch = pitch;
    }
    Record(AudioEventKind::Pitch, id).pitch = pitch;
}

void HeadlessAudioBackend::SetVoiceLoop(VoiceId id, bool loop) {
    if (auto it = live_.find(id); it != live_.end()) {
        it->second.loop = loop;
    }
    Record(AudioEventKind::Loop, id).loop = loop;
}

void HeadlessAudioBackend::SetVoicePaused(VoiceId id, bool paused) {
    if (auto it = live_.find(id); it != live_.end()) {
        it->second.paused = paused;
    }
    Record(paused ? AudioEventKind::Pause : AudioEventKind::Resume, id);
}

void HeadlessAudioBackend::SetVoicePosition(VoiceId id, const glm::vec3& position) {
    if (auto it = live_.find(id); it != live_.end()) {
        it->second.position = position;
    }
    Record(AudioEventKind::Move, id).position = position;
}

void HeadlessAudioBackend::SeekVoice(VoiceId id, double seconds) {
    Record(AudioEventKind::Seek, id).offset = seconds;
}

void HeadlessAudioBackend::SetMasterVolume(float volume) {
    master_ = volume;
    Record(AudioEventKind::Master, 0).volume = volume;
}

std::vector<AudioEvent> HeadlessAudioBackend::Events(AudioEventKind kind) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_) {
        if (e.kind == kind) {
            out.push_back(e);
        }
    }
    return out;
}

const HeadlessAudioBackend::LiveVoice* HeadlessAudioBackend::Voice(VoiceId id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : &it->second;
}

float HeadlessAudioBackend::AudibleVolume(VoiceId id) const {
    const LiveVoice* v = Voice(id);
    return (!v || v->paused) ? 0.0f : master_ * v->volume;
}

}  // namespace fo
