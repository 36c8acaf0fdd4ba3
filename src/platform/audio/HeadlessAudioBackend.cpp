/*
 * Turns audio calls into a log of events and a table of live voices instead of sound. The SetVoice
 * methods first update the matching voice, if it is live, and then record an event, so the event's
 * snapshot already shows the new state. Events pile up until ClearEvents, while a voice leaves the
 * table when it is stopped. Voice and AudibleVolume answer from the table and the master volume,
 * not from the log.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include "platform/audio/AudioSystem.h"

#include <algorithm>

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
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

HeadlessAudioBackend::HeadlessAudioBackend(const Clock& clock) : clock_(clock) {
    live_.reserve(AudioSystem::kDefaultVoiceLimit);
}

HeadlessAudioBackend::LiveVoice* HeadlessAudioBackend::Find(VoiceId id) {
    auto it = std::find_if(live_.begin(), live_.end(),
                           [id](const LiveVoice& v) { return v.start.id == id; });
    return it == live_.end() ? nullptr : &*it;
}

// Appends an event and fills it from the live voice. For an id that is not live the clip name
// stays empty and the other fields keep their defaults. The returned reference points into
// events_, so use it before the next Record, which may reallocate the vector.
AudioEvent& HeadlessAudioBackend::Record(AudioEventKind kind, VoiceId id) {
    AudioEvent& e = events_.emplace_back();
    e.kind = kind;
    e.voice = id;
    e.time = clock_.Now();
    if (const LiveVoice* live = Find(id)) {
        const LiveVoice& v = *live;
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
    const LiveVoice started{voice,      voice.volume, voice.pitch,
                            voice.loop, voice.paused, voice.position};
    // An id that is already live is overwritten in place, which keeps one entry per id.
    if (LiveVoice* again = Find(voice.id)) {
        *again = started;
    } else {
        live_.push_back(started);
    }
    AudioEvent& event = Record(AudioEventKind::Start, voice.id);
    event.offset = voice.offset;
    event.fullVolumeDistance = voice.fullVolumeDistance;
}

void HeadlessAudioBackend::StopVoice(VoiceId id) {
    // Recorded before the erase, while the clip name and last volume can still be read from the
    // table.
    Record(AudioEventKind::Stop, id);
    std::erase_if(live_, [id](const LiveVoice& v) { return v.start.id == id; });
}

void HeadlessAudioBackend::SetVoiceVolume(VoiceId id, float volume) {
    if (LiveVoice* v = Find(id)) {
        v->volume = volume;
    }
    // Set again on the event because Record knows no volume for an id that is not live; the
    // requested value is logged either way.
    Record(AudioEventKind::Volume, id).volume = volume;
}

void HeadlessAudioBackend::SetVoicePitch(VoiceId id, float pitch) {
    if (LiveVoice* v = Find(id)) {
        v->pitch = pitch;
    }
    Record(AudioEventKind::Pitch, id).pitch = pitch;
}

void HeadlessAudioBackend::SetVoiceLoop(VoiceId id, bool loop) {
    if (LiveVoice* v = Find(id)) {
        v->loop = loop;
    }
    Record(AudioEventKind::Loop, id).loop = loop;
}

void HeadlessAudioBackend::SetVoicePaused(VoiceId id, bool paused) {
    if (LiveVoice* v = Find(id)) {
        v->paused = paused;
    }
    Record(paused ? AudioEventKind::Pause : AudioEventKind::Resume, id);
}

void HeadlessAudioBackend::SetVoicePosition(VoiceId id, const glm::vec3& position) {
    if (LiveVoice* v = Find(id)) {
        v->position = position;
    }
    Record(AudioEventKind::Move, id).position = position;
}

void HeadlessAudioBackend::SeekVoice(VoiceId id, double seconds) {
    // A seek leaves the live state alone; only the event carries the target time.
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
    return const_cast<HeadlessAudioBackend*>(this)->Find(id);
}

float HeadlessAudioBackend::AudibleVolume(VoiceId id) const {
    const LiveVoice* v = Voice(id);
    // A master volume of 0.5 and a voice at 0.8 give 0.4.
    return (!v || v->paused) ? 0.0f : master_ * v->volume;
}

}  // namespace fo
