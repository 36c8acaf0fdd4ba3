/*
 * Plays the engine's voices by mixing them into one stereo stream that SDL pulls from its own
 * audio thread. The engine side starts, changes and stops voices by id, and Mix reads the same
 * list, master volume and listener, so both sides take the mutex. Changes are therefore heard from
 * the next buffer on. Open is the way in: it starts SDL audio, opens the device and sets it
 * running, and the destructor undoes this.
 */
#include "frontend/SdlAudioBackend.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace fo::frontend {
namespace {

// Positioned sounds at or beyond this distance are silent.
constexpr float kMaxDistance = 120.0f;

void Callback(void* user, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(user);
    // A frame is one left and one right float, 8 bytes, so 8192 bytes make 1024 frames.
    backend->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

}  // namespace

float SdlAudioBackend::DistanceGain(float distance, float fullVolumeDistance) {
    if (distance >= kMaxDistance) {
        return 0.0f;
    }
    if (distance <= fullVolumeDistance) {
        return 1.0f;
    }
    // Fades the last fifth to silence so sounds do not cut off at the edge.
    const float fade = std::clamp((kMaxDistance - distance) / (kMaxDistance * 0.2f), 0.0f, 1.0f);
    // Inverse falloff times the edge fade. With full volume up to 10, a sound at 60 gets 10 / 60 =
    // 0.17; at 108 the fade is 12 / 24, giving about 0.05.
    return fullVolumeDistance / distance * fade;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the hardware's format itself, so Mix can count on
    // stereo floats.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (backend->device_ == 0) {
        *error = std::string("no sound device: ") + SDL_GetError();
        // The destructor does nothing without a device, so the subsystem has to be released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Must be set before the device is unpaused on the next line, as Mix divides by it.
    backend->sampleRate_ = have.freq;
    SDL_PauseAudioDevice(backend->device_, 0);
    Log::Infof("sound out at {} Hz", have.freq);
    return backend;
}

SdlAudioBackend::SdlAudioBackend() {
    voices_.reserve(AudioSystem::kDefaultVoiceLimit);
}

// The caller must hold the mutex, and the pointer is good only until voices_ next changes.
SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [id](const Voice& v) { return v.start.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) {
        // Closing waits for a running callback to finish, so Mix cannot touch the voices while
        // they are destroyed.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::StartVoice(const VoiceStart& voice) {
    // Keeps every stored voice with a clip, which Mix and SeekVoice rely on without checking.
    if (!voice.clip) {
        return;
    }
    std::lock_guard lock(mutex_);
    Voice v;
    v.start = voice;
    v.cursor = voice.offset * voice.clip->sampleRate();
    v.volume = voice.volume;
    v.pitch = voice.pitch;
    v.loop = voice.loop;
    v.paused = voice.paused;
    v.position = voice.position;
    // A known id is replaced in place, so an id appears at most once in the list.
    if (Voice* again = Find(voice.id)) {
        *again = std::move(v);
    } else {
        voices_.push_back(std::move(v));
    }
}

void SdlAudioBackend::StopVoice(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.start.id == id; });
}

void SdlAudioBackend::SetVoiceVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->volume = volume;
    }
}

void SdlAudioBackend::SetVoicePitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->pitch = pitch;
    }
}

void SdlAudioBackend::SetVoiceLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->loop = loop;
    }
}

void SdlAudioBackend::SetVoicePaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->paused = paused;
    }
}

void SdlAudioBackend::SetVoicePosition(VoiceId id, const glm::vec3& position) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->position = position;
    }
}

void SdlAudioBackend::SeekVoice(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        // The cursor counts clip samples, not output frames. Seeking past the end is left to Mix,
        // which wraps or ends the voice.
        v->cursor = std::max(0.0, seconds) * v->start.clip->sampleRate();
    }
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudioBackend::SetListener(const glm::vec3& position, const glm::vec3& right) {
    std::lock_guard lock(mutex_);
    listener_ = position;
    // Normalising a zero vector would give NaN and spoil the panning, so +X stands in.
    listenerRight_ = glm::length(right) > 0.0f ? glm::normalize(right) : glm::vec3(1, 0, 0);
}

void SdlAudioBackend::Mix(float* out, int frames) {
    // SDL does not clear the buffer, and the voices below add to it.
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& samples = v.start.clip->samples();
        if (v.paused || samples.empty()) {
            continue;
        }
        // Flat sounds sit in the middle; positioned ones fall off and pan, blended between.
        float left = 0.7071f;
        float right = 0.7071f;
        float gain = v.volume * master_;
        if (v.start.spatialBlend > 0.0f) {
            const glm::vec3 offset = v.position - listener_;
            const float distance = glm::length(offset);
            const float side = distance > 1e-3f ? glm::dot(offset / distance, listenerRight_) : 0;
            // Maps side -1..1 to a quarter circle: hard left gives left 1, right 0; straight ahead
            // gives 0.7071 in both, matching flat sounds.
            const float angle = (side + 1.0f) * 0.25f * 3.14159265f;
            const float blend = std::clamp(v.start.spatialBlend, 0.0f, 1.0f);
            gain *= 1.0f - blend + blend * DistanceGain(distance, v.start.fullVolumeDistance);
            left = 0.7071f * (1 - blend) + std::cos(angle) * blend;
            right = 0.7071f * (1 - blend) + std::sin(angle) * blend;
        }
        // Clip samples per output frame: a 24000 Hz clip at pitch 1.5 on a 48000 Hz device
        // advances 0.75. The pitch floor keeps the cursor moving forward.
        const double step = static_cast<double>(v.start.clip->sampleRate()) / sampleRate_ *
                            std::max(v.pitch, 0.01f);
        const auto count = static_cast<double>(samples.size());
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            if (v.cursor >= count) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                // The remainder is kept, so a loop does not drift by the overshoot.
                v.cursor = std::fmod(v.cursor, count);
            }
            const float s = samples[static_cast<std::size_t>(v.cursor)] * gain;
            out[f * 2] += s * left;
            out[f * 2 + 1] += s * right;
            v.cursor += step;
        }
        // The engine ends the voice on its own clock; until then an ended one stays silent.
        if (ended) {
            // Unpausing alone ends it again in the next buffer, since the cursor stays at the end.
            v.paused = true;
        }
    }
    for (int i = 0; i < frames * 2; ++i) {
        out[i] = std::tanh(out[i]);  // soft limit: many shots at once must not crackle
    }
}

}  // namespace fo::frontend
