#pragma once
// Procedural sound generators, so the game needs no audio asset files. Every generator is a
// pure function of its settings: the same settings give the same samples on every run and machine
// (noise comes from a seeded generator of our own, not from <random> distributions).

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fo {

// One rate for every generated clip: enough for effects and simple music, half the memory of
// 44.1 kHz.
constexpr int kClipSampleRate = 22050;

enum class Waveform { Sine, Square };

// A pitched note: linear attack from silence, a flat middle, a linear decay to silence.
struct ToneSettings {
    double frequency = 440.0;   // Hz at the start
    double endFrequency = 0.0;  // Hz at the end (a glide); 0 keeps `frequency`
    double seconds = 0.2;
    Waveform wave = Waveform::Sine;
    double attack = 0.005;
    double decay = 0.1;  // seconds before the end where the fall to silence begins
    float amplitude = 0.5f;
};

// Low-passed white noise with a sharp attack and an exponential fall (shots, blasts, steps).
// Normalised so its loudest sample is `amplitude`.
struct NoiseSettings {
    double seconds = 0.3;
    double attack = 0.002;
    double decay = 0.08;     // time constant of the fall
    double cutoff = 4000.0;  // Hz of the one-pole low-pass
    float amplitude = 0.8f;
    std::uint32_t seed = 1;
};

// A steady sound whose loudness (and, for a siren, pitch) swings at `modulationHz`.
// With highHz > 0 the carrier is a sine gliding between lowHz and highHz (siren, alarm);
// otherwise it is low-passed noise (helicopter rotor). No fades: these clips are looped, so
// pick `seconds` as a whole number of modulation periods.
struct SweepSettings {
    double seconds = 2.0;
    double modulationHz = 12.0;
    double depth = 0.8;  // 0 steady, 1 silent at the troughs
    double cutoff = 900.0;
    double lowHz = 0.0;
    double highHz = 0.0;
    float amplitude = 0.6f;
    std::uint32_t seed = 2;
};

// A very short decaying sine burst (buttons, typewriter keys, mechanism clicks).
struct ClickSettings {
    double seconds = 0.03;
    double frequency = 2000.0;
    double decay = 0.004;  // time constant of the fall
    float amplitude = 0.7f;
};

// One clip placed in a mix.
struct ClipLayer {
    const AudioClip* clip = nullptr;
    double offset = 0.0;  // seconds from the start of the mix
    float gain = 1.0f;
};

AudioClip SynthTone(std::string name, const ToneSettings& settings);
AudioClip SynthNoiseBurst(std::string name, const NoiseSettings& settings);
AudioClip SynthSweep(std::string name, const SweepSettings& settings);
AudioClip SynthClick(std::string name, const ClickSettings& settings);
// Sums the layers into one clip of `seconds` (0: until the last layer ends), clamped to
// [-1, 1]. Every layer must use kClipSampleRate.
AudioClip MixClips(std::string name, const std::vector<ClipLayer>& layers, double seconds = 0.0);

// Hz of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(int midiNote);

}  // namespace fo
