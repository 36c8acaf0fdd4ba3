/*
 * Plays sound for one scene object through voices that live in the AudioSystem and are known here
 * only by id: voice_ for the source's own clip, oneShots_ for the rest. A voice can end, or be
 * taken away by the system, without word to the source, so ids are checked with IsVoiceLive or
 * passed to calls that ignore stale ones. Setters store their value for Request to copy into new
 * voices, and several also push it to sounding voices through ForEachVoice. Disabling runs Stop,
 * which clears voices, pause flag and start time together.
 */
#include "platform/audio/AudioSource.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace fo {
namespace {

// AudioSystem.cpp clamps to a limit of the same name and value; raising just this one would leave
// voices at the old limit while pitch() reports the new.
constexpr float kMaxPitch = 3.0f;
// One-shots a source keeps room for before its first plays: a rifle's shots overlap a few at a
// time, and the first of them should not be what grows the storage.
constexpr std::size_t kOneShotsReserved = 4;

}  // namespace

// ---- helpers -------------------------------------------------------------------------

AudioSystem* AudioSource::System() const {
    return engine().services().Get<AudioSystem>();
}

VoiceRequest AudioSource::Request(const AudioClipPtr& clip, VoiceKind kind,
                                  float volumeScale) const {
    VoiceRequest request;
    request.clip = clip;
    request.kind = kind;
    request.volume = HeardVolume(volumeScale);
    request.pitch = pitch_;
    request.ignoreListenerPause = ignoreListenerPause_;
    request.spatialBlend = spatialBlend_;
    // The voice takes its position from this object, so request.position stays unset. Loop and
    // offset keep their defaults too, which is why one-shots do not loop; Play fills them in for
    // the clip.
    request.follow = &gameObject();
    return request;
}

void AudioSource::PruneOneShots() {
    AudioSystem* system = System();
    std::erase_if(oneShots_, [system](const OneShot& shot) {
        return !system || !system->IsVoiceLive(shot.id);
    });
}

void AudioSource::ForEachVoice(AudioSystem& system, const auto& fn) {
    PruneOneShots();
    if (system.IsVoiceLive(voice_)) {
        fn(voice_, 1.0f);
    }
    // Runs over a copy, so fn may change oneShots_ without upsetting the loop. The shot's scale
    // goes along because HeardVolume needs it again: volume 0.5 and scale 0.8 give 0.4.
    for (const OneShot& shot : std::vector<OneShot>(oneShots_)) {
        fn(shot.id, shot.volumeScale);
    }
}

// ---- settings ------------------------------------------------------------------------

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) {
        return;
    }
    if (AudioSystem* system = System()) {
        system->StopVoice(voice_);
    }
    voice_ = 0;
    clip_ = std::move(clip);
    startAt_ = 0.0;
}

void AudioSource::SetVolume(float volume) {
    // Written so that NaN fails the comparison and becomes 0.
    volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    if (AudioSystem* system = System()) {
        ForEachVoice(*system, [&](VoiceId id, float scale) {
            system->SetVoiceVolume(id, HeardVolume(scale));
        });
    }
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // The stored volume does not change here; the call pushes HeardVolume to the live voices
    // again, 0 when muted and volume times scale otherwise.
    SetVolume(volume_);
}

void AudioSource::SetPitch(float pitch) {
    if (!(pitch >= 0.0f)) {
        Log::Warningf("AudioSource pitch {} on \"{}\" is below 0; 0 is used", pitch,
                      gameObject().name());
    }
    pitch_ = pitch >= 0.0f ? std::min(pitch, kMaxPitch) : 0.0f;
    if (AudioSystem* system = System()) {
        ForEachVoice(*system, [&](VoiceId id, float) { system->SetVoicePitch(id, pitch_); });
    }
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* system = System()) {
        system->SetVoiceLoop(voice_, loop);
    }
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
    ignoreListenerPause_ = ignore;
    if (AudioSystem* system = System()) {
        ForEachVoice(*system,
                     [&](VoiceId id, float) { system->SetVoiceIgnoresListenerPause(id, ignore); });
    }
}

void AudioSource::SetSpatialBlend(float blend) {
    // Read when Request builds a voice, so sounds already playing keep the blend they started
    // with.
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

// ---- playing -------------------------------------------------------------------------

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    AudioSystem* system = System();
    if (!system) {
        Log::Warningf("no audio system; \"{}\" plays nothing", gameObject().name());
        return;
    }
    if (ownPause_) {
        // Must be read before UnPause. If only one-shots were held, for example after SetClip,
        // they resume and the code goes on to start the clip.
        const bool resumesClip = system->IsVoiceLive(voice_);
        UnPause();
        if (resumesClip) {
            return;
        }
    }
    if (!clip_) {
        Log::Warningf("AudioSource on \"{}\" has no clip to play", gameObject().name());
        return;
    }
    // Gives the old voice's place back before asking for a new one, so restarting a live clip
    // needs no extra room in a full pool.
    system->StopVoice(voice_);
    VoiceRequest request = Request(clip_, VoiceKind::Source, 1.0f);
    request.loop = loop_;
    request.offset = startAt_;
    // Used once: later plays begin at 0 unless SetTime is called again.
    startAt_ = 0.0;
    voice_ = system->StartVoice(request);
}

void AudioSource::Stop() {
    if (AudioSystem* system = System()) {
        ForEachVoice(*system, [&](VoiceId id, float) { system->StopVoice(id); });
    }
    voice_ = 0;
    oneShots_.clear();
    ownPause_ = false;
    startAt_ = 0.0;
}

void AudioSource::Pause() {
    AudioSystem* system = System();
    // A silent source does not enter the paused state, and a second Pause in a row changes
    // nothing, since isPlaying is already false.
    if (!system || !isPlaying()) {
        return;
    }
    ownPause_ = true;
    ForEachVoice(*system, [&](VoiceId id, float) { system->SetVoicePaused(id, true); });
}

void AudioSource::UnPause() {
    AudioSystem* system = System();
    if (!system || !ownPause_) {
        return;
    }
    ownPause_ = false;
    ForEachVoice(*system, [&](VoiceId id, float) { system->SetVoicePaused(id, false); });
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!clip) {
        Log::Warning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    AudioSystem* system = System();
    if (!system) {
        Log::Warningf("no audio system; \"{}\" plays nothing", gameObject().name());
        return;
    }
    PruneOneShots();
    const float scale = std::max(0.0f, volumeScale);
    // A refused shot has id 0 and is not recorded.
    if (VoiceId id = system->StartVoice(Request(clip, VoiceKind::OneShot, scale))) {
        oneShots_.push_back({id, scale});
    }
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = System();
    if (!system) {
        return false;
    }
    auto sounding = [system](VoiceId id) {
        return system->IsVoiceLive(id) && !system->IsVoicePaused(id);
    };
    return sounding(voice_) || std::any_of(oneShots_.begin(), oneShots_.end(),
                                           [&](const OneShot& shot) { return sounding(shot.id); });
}

double AudioSource::time() const {
    AudioSystem* system = System();
    if (system && system->IsVoiceLive(voice_)) {
        return system->VoiceTime(voice_);
    }
    // Play has used startAt_ up, so after the clip ends this is 0 until SetTime chooses a new
    // start.
    return startAt_;
}

void AudioSource::SetTime(double seconds) {
    const double limit = clip_ ? clip_->length() : 0.0;
    const double at = std::clamp(seconds, 0.0, limit);
    AudioSystem* system = System();
    if (system && system->IsVoiceLive(voice_)) {
        system->SeekVoice(voice_, at);
    } else {
        startAt_ = at;
    }
}

// ---- lifecycle -----------------------------------------------------------------------

void AudioSource::OnEnable() {
    oneShots_.reserve(kOneShotsReserved);
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace fo
