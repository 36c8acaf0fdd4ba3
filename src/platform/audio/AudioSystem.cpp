/*
 * Keeps the list of live voices and works out by arithmetic where each one is in its clip, telling
 * the backend only what to render. A voice's position is its head plus the unscaled time since its
 * mark, times pitch; Settle folds that time into the head. OnFrame settles each voice, moves it
 * with its object, then drops the finished ones. The backend never reports an end: this code
 * decides it and sends StopVoice.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace fo {
namespace {

// Play heads are sums of frame steps; this absorbs their rounding at the clip's end.
constexpr double kEndTolerance = 1e-9;
constexpr float kMaxPitch = 3.0f;

// NaN fails the comparison and becomes 0, which std::clamp would let through.
float ClampUnit(float v) {
    return (v >= 0.0f) ? std::min(v, 1.0f) : 0.0f;
}

}  // namespace

AudioSystem::AudioSystem(AudioBackend& backend, std::size_t voiceLimit)
    : backend_(backend), voiceLimit_(std::max<std::size_t>(voiceLimit, 1)) {
    voices_.reserve(voiceLimit_);
}

void AudioSystem::Install(Engine& engine) {
    assert((!engine_ || engine_ == &engine) &&
           "AudioSystem is installed in another engine; Uninstall() it there first");
    engine_ = &engine;
    engine.services().Provide<AudioSystem>(this);
    engine.AddSystem(this);
}

void AudioSystem::Uninstall() {
    if (!engine_) {
        return;
    }
    StopAll();
    // Another system may have been provided since; only this one's own registration is withdrawn.
    if (engine_->services().Get<AudioSystem>() == this) {
        engine_->services().Provide<AudioSystem>(nullptr);
    }
    engine_->RemoveSystem(this);
    engine_ = nullptr;
}

void AudioSystem::SetVolume(float volume) {
    const float clamped = ClampUnit(volume);
    if (clamped == volume_) {
        return;
    }
    volume_ = clamped;
    backend_.SetMasterVolume(volume_);
}

void AudioSystem::SetPause(bool paused) {
    if (paused == pause_) {
        return;
    }
    // Settle reads pause_, so it must run on every voice before the flag changes. With a mark at
    // 9.98 and a pause at 10.00, the 0.02 s already played would otherwise be lost, and on
    // resuming, the whole held stretch would be counted as played.
    for (Voice& v : voices_) {
        Settle(v);
    }
    pause_ = paused;
    for (Voice& v : voices_) {
        SyncPause(v);
    }
}

VoiceId AudioSystem::StartVoice(const VoiceRequest& request) {
    assert(engine_ && "AudioSystem::Install(engine) must run before voices start");
    if (!request.clip || request.clip->length() <= 0.0) {
        Log::Warningf("audio clip \"{}\" has no sound; nothing played",
                      request.clip ? request.clip->name() : std::string("(none)"));
        return 0;
    }
    // Comes after the clip check, so a request with nothing to play never pushes out a sounding
    // voice.
    if (voices_.size() >= voiceLimit_ && !MakeRoom()) {
        return 0;
    }
    Voice v;
    v.id = nextId_++;
    v.clip = request.clip;
    v.kind = request.kind;
    v.volume = std::max(0.0f, request.volume);
    v.pitch = std::clamp(request.pitch, 0.0f, kMaxPitch);
    v.loop = request.loop;
    v.ignoreListenerPause = request.ignoreListenerPause;
    v.head = std::clamp(request.offset, 0.0, request.clip->length());
    v.mark = Now();
    v.follow = request.follow;
    v.position = request.follow ? request.follow->transform().Position() : request.position;
    // Needs ignoreListenerPause set above. The backend gets this state with the start, so
    // SyncPause has only later changes to send.
    v.heardPaused = Held(v);

    backend_.StartVoice({.id = v.id,
                         .clip = v.clip,
                         .kind = v.kind,
                         .volume = v.volume,
                         .pitch = v.pitch,
                         .loop = v.loop,
                         .paused = v.heardPaused,
                         .offset = v.head,
                         .spatialBlend = std::clamp(request.spatialBlend, 0.0f, 1.0f),
                         .position = v.position,
                         .fullVolumeDistance = request.fullVolumeDistance});
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::StopVoice(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) {
        return;
    }
    voices_.erase(it);
    backend_.StopVoice(id);
}

void AudioSystem::StopAll() {
    StopWhere([](const Voice&) { return true; });
}

bool AudioSystem::IsVoiceLive(VoiceId id) const {
    return Find(id) != nullptr;
}

double AudioSystem::VoiceTime(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) {
        return 0.0;
    }
    // Reads the head without settling it. With head 1.0, mark 5.0, now 5.5 and pitch 2 the result
    // is 2.0; in a 1.5 s clip that reads as 0.5 when looping and 1.5 when not.
    double head = v->head;
    if (!Held(*v)) {
        head += (Now() - v->mark) * v->pitch;
    }
    const double length = v->clip->length();
    return v->loop ? std::fmod(head, length) : std::min(head, length);
}

void AudioSystem::SetVoiceVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) {
        v->volume = std::max(0.0f, volume);
        backend_.SetVoiceVolume(id, v->volume);
    }
}

void AudioSystem::SetVoicePitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) {
        // The time since the mark was played at the old pitch and must be counted before the new
        // one is set.
        Settle(*v);
        v->pitch = std::clamp(pitch, 0.0f, kMaxPitch);
        backend_.SetVoicePitch(id, v->pitch);
    }
}

void AudioSystem::SetVoiceLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id); v && v->loop != loop) {
        v->loop = loop;
        backend_.SetVoiceLoop(id, loop);
    }
}

void AudioSystem::SetVoicePaused(VoiceId id, bool paused) {
    if (Voice* v = Find(id)) {
        Settle(*v);
        v->ownPause = paused;
        SyncPause(*v);
    }
}

bool AudioSystem::IsVoicePaused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->ownPause;
}

void AudioSystem::SetVoiceIgnoresListenerPause(VoiceId id, bool ignore) {
    if (Voice* v = Find(id)) {
        Settle(*v);
        v->ignoreListenerPause = ignore;
        SyncPause(*v);
    }
}

void AudioSystem::SeekVoice(VoiceId id, double seconds) {
    if (Voice* v = Find(id)) {
        // No Settle here: the head is replaced outright, and moving the mark to now discards the
        // time before the seek.
        v->head = std::clamp(seconds, 0.0, v->clip->length());
        v->mark = Now();
        backend_.SeekVoice(id, v->head);
    }
}

void AudioSystem::OnFrame(Engine& /*engine*/) {
    // Heads must be brought up to this frame before Finished compares them with the clip lengths
    // below.
    for (Voice& v : voices_) {
        Settle(v);
        FollowObject(v);
    }
    StopWhere([this](Voice& v) { return Finished(v); });
}

void AudioSystem::OnSceneUnloading(Engine& /*engine*/) {
    StopWhere([](const Voice& v) { return v.kind == VoiceKind::AtPoint; });
}

bool AudioSystem::MakeRoom() {
    // Voices are appended as they start and removals keep their order, so the first match is the
    // oldest.
    auto oldest = std::find_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return v.kind != VoiceKind::Source; });
    if (oldest == voices_.end()) {
        if (!warnedRefusing_) {
            Log::Warningf("all {} voices play sources' own clips; new sounds are dropped",
                          voiceLimit_);
            warnedRefusing_ = true;
        }
        return false;
    }
    if (!warnedStealing_) {
        Log::Warningf("more than {} voices at once; the oldest one-shots make way", voiceLimit_);
        warnedStealing_ = true;
    }
    // The id is copied first because erase invalidates the iterator.
    const VoiceId id = oldest->id;
    voices_.erase(oldest);
    backend_.StopVoice(id);
    return true;
}

// Kept voices slide down over stopped ones. With A B C D and B stopping, C moves to slot 1 and D
// to slot 2, kept ends at 3 and the leftover tail is erased. The predicate runs once per voice and
// may change it, as Finished does; it must not add or remove voices, since the list is half moved.
void AudioSystem::StopWhere(const auto& stops) {
    // In place and in order: a pool that only shrinks here never allocates.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (stops(voices_[i])) {
            backend_.StopVoice(voices_[i].id);
        } else {
            if (kept != i) {
                voices_[kept] = std::move(voices_[i]);
            }
            ++kept;
        }
    }
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(kept), voices_.end());
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
    return const_cast<AudioSystem*>(this)->Find(id);
}

double AudioSystem::Now() const {
    return engine_ ? engine_->time().unscaledTime : 0.0;
}

bool AudioSystem::Held(const Voice& v) const {
    // A voice's own pause holds it even when it ignores the listener pause.
    return v.ownPause || (pause_ && !v.ignoreListenerPause);
}

void AudioSystem::Settle(Voice& v) {
    const double now = Now();
    if (!Held(v)) {
        v.head += (now - v.mark) * v.pitch;
    }
    // The mark moves for held voices too; that is how time spent paused is skipped instead of
    // being added on resume.
    v.mark = now;
}

void AudioSystem::SyncPause(Voice& v) {
    const bool held = Held(v);
    // The two pauses overlap: lifting the listener pause on a voice that is also paused by itself
    // changes nothing heard, so nothing is sent.
    if (held != v.heardPaused) {
        v.heardPaused = held;
        backend_.SetVoicePaused(v.id, held);
    }
}

void AudioSystem::FollowObject(Voice& v) {
    GameObject* object = v.follow.Get();
    // Once the followed object is gone, the voice plays on at its last position.
    if (!object) {
        return;
    }
    const glm::vec3 now = object->transform().Position();
    if (now != v.position) {
        v.position = now;
        backend_.SetVoicePosition(v.id, now);
    }
}

bool AudioSystem::Finished(Voice& v) {
    const double length = v.clip->length();
    if (v.loop) {
        // Wrapping keeps the head within one clip length: 2.25 s into a 2 s loop becomes 0.25.
        v.head = std::fmod(v.head, length);
        return false;
    }
    return v.head + kEndTolerance >= length;
}

}  // namespace fo
