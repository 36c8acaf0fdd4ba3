#pragma once
// An engine with the audio system installed on the headless backend, plus sample statistics.
// Member order matters: the backend and the system must outlive the engine's scene teardown.

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fo::test {

// Frames of 0.1 s: clip ends land on whole frames, so "still playing at 0.9, gone at 1.0"
// pins the end to one frame.
constexpr double kStep = 0.1;

// A plain tone of exactly `seconds`.
inline AudioClipPtr ToneClip(std::string name, double seconds) {
    return std::make_shared<const AudioClip>(
        SynthTone(std::move(name), {.frequency = 440, .seconds = seconds}));
}

class AudioTest : public ::testing::Test {
protected:
    LogCapture log;
    DeterministicClock clock;
    HeadlessAudioBackend backend{clock};
    AudioSystem audio{backend};
    Engine engine{clock};

    AudioTest() { audio.Install(engine); }

    void Frames(int n) { engine.AdvanceFrames(n, kStep); }

    static AudioClipPtr Clip(std::string name, double seconds) {
        return ToneClip(std::move(name), seconds);
    }

    // An active object with a source holding `clip`, not playing yet.
    AudioSource* MakeSource(const std::string& name, AudioClipPtr clip) {
        GameObject* object = engine.CreateObject(name);
        auto* source = object->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(std::move(clip));
        return source;
    }

    // The newest voice started with this clip name, or 0.
    VoiceId VoiceOf(const std::string& clip) const {
        VoiceId id = 0;
        for (const AudioEvent& e : backend.Events(AudioEventKind::Start)) {
            if (e.clip == clip) {
                id = e.voice;
            }
        }
        return id;
    }
};

inline float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) {
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

// Root mean square over [from, to) seconds.
inline double Rms(const AudioClip& clip, double from, double to) {
    const auto& s = clip.samples();
    const auto begin = static_cast<std::size_t>(std::max(0.0, from) * clip.sampleRate());
    const auto end = std::min(s.size(), static_cast<std::size_t>(to * clip.sampleRate()));
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// Sign changes over [from, to) seconds.
inline int ZeroCrossings(const AudioClip& clip, double from, double to) {
    const auto& s = clip.samples();
    const auto begin = static_cast<std::size_t>(std::max(0.0, from) * clip.sampleRate());
    const auto end = std::min(s.size(), static_cast<std::size_t>(to * clip.sampleRate()));
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) {
            ++crossings;
        }
    }
    return crossings;
}

}  // namespace fo::test
