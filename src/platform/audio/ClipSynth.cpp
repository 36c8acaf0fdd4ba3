/*
 * Computes sounds sample by sample at kClipSampleRate and wraps them in AudioClips. The generators
 * size a buffer with SampleCount, then multiply a wave or filtered noise by a gain that changes
 * over time. Tones and clicks are scaled by the amplitude directly, while bursts and sweeps go
 * through Normalise at the end. MixClips lays finished clips over one another. Noise comes from a
 * seeded generator, so equal settings give equal samples.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace fo {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Fade at the very end of bursts so a clip never stops on a non-zero sample (an audible tick).
constexpr double kTailFade = 0.005;

std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kClipSampleRate));
}

// xorshift32: small, fast and identical everywhere, which std distributions are not.
class NoiseSource {
public:
    // Zero would stay zero through every shift and xor, so it is replaced.
    explicit NoiseSource(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1].
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
    }

private:
    std::uint32_t state_;
};

class LowPass {
public:
    // The share of the gap to the input closed per sample: near 0 for a low cutoff, which smooths
    // heavily, and near 1 for a very high one.
    explicit LowPass(double cutoff)
        : alpha_(static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / kClipSampleRate))) {}
    float Step(float x) {
        y_ += alpha_ * (x - y_);
        return y_;
    }

private:
    float alpha_;
    float y_ = 0.0f;
};

// Linear ramps at both ends; 1 in between.
double EdgeEnvelope(double t, double seconds, double attack, double decay) {
    double gain = 1.0;
    if (attack > 0 && t < attack) {
        gain = t / attack;
    }
    const double left = seconds - t;
    if (decay > 0 && left < decay) {
        // Where the ramps overlap, the lower one wins. With 1 s, decay 0.2 and t 0.9, 0.1 s is
        // left and the gain is 0.5.
        gain = std::min(gain, std::max(0.0, left / decay));
    }
    return gain;
}

void Normalise(std::vector<float>& samples, float peakWanted) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    // Silence has no peak to scale and would divide by zero.
    if (peak <= 0.0f) {
        return;
    }
    const float scale = peakWanted / peak;
    for (float& s : samples) {
        s *= scale;
    }
}

}  // namespace

double NoteFrequency(int midiNote) {
    // Twelve steps double the frequency: note 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

AudioClip SynthTone(std::string name, const ToneSettings& settings) {
    const std::size_t count = SampleCount(settings.seconds);
    const double endHz = settings.endFrequency > 0 ? settings.endFrequency : settings.frequency;
    std::vector<float> samples(count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kClipSampleRate;
        const double along = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        const double hz = settings.frequency + (endHz - settings.frequency) * along;
        const double wave =
            settings.wave == Waveform::Sine ? std::sin(phase) : (std::sin(phase) >= 0 ? 1.0 : -1.0);
        const double gain = EdgeEnvelope(t, settings.seconds, settings.attack, settings.decay);
        samples[i] = static_cast<float>(wave * gain * settings.amplitude);
        // Phase is summed step by step because hz changes during a glide; the sine of hz times t
        // would run at the wrong pitch. The fmod keeps the value small, so long clips lose no
        // precision.
        phase = std::fmod(phase + kTwoPi * hz / kClipSampleRate, kTwoPi);
    }
    return AudioClip(std::move(name), kClipSampleRate, std::move(samples));
}

AudioClip SynthNoiseBurst(std::string name, const NoiseSettings& settings) {
    const std::size_t count = SampleCount(settings.seconds);
    std::vector<float> samples(count);
    NoiseSource noise(settings.seed);
    LowPass filter(settings.cutoff);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kClipSampleRate;
        double gain = EdgeEnvelope(t, settings.seconds, settings.attack, kTailFade);
        // After the attack the level falls by a factor of e every decay seconds: with decay 0.1 it
        // is about 0.37 after 0.1 s and 0.14 after 0.2 s.
        if (t > settings.attack && settings.decay > 0) {
            gain *= std::exp(-(t - settings.attack) / settings.decay);
        }
        samples[i] = static_cast<float>(filter.Step(noise.Next()) * gain);
    }
    // Filtering weakens the noise by an amount that depends on the cutoff, so the peak is measured
    // and then set.
    Normalise(samples, settings.amplitude);
    return AudioClip(std::move(name), kClipSampleRate, std::move(samples));
}

AudioClip SynthSweep(std::string name, const SweepSettings& settings) {
    const std::size_t count = SampleCount(settings.seconds);
    std::vector<float> samples(count);
    NoiseSource noise(settings.seed);
    LowPass filter(settings.cutoff);
    const bool siren = settings.highHz > 0;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kClipSampleRate;
        // 0 at the start of each period, 1 half-way through.
        const double swing = 0.5 - 0.5 * std::cos(kTwoPi * settings.modulationHz * t);
        double carrier = 0.0;
        if (siren) {
            carrier = std::sin(phase);
            const double hz = settings.lowHz + (settings.highHz - settings.lowHz) * swing;
            phase = std::fmod(phase + kTwoPi * hz / kClipSampleRate, kTwoPi);
        } else {
            carrier = filter.Step(noise.Next());
        }
        // Depth 0.4 moves the gain between 0.6 and 1; depth 0 holds it at 1.
        const double gain = (1.0 - settings.depth) + settings.depth * swing;
        samples[i] = static_cast<float>(carrier * gain);
    }
    Normalise(samples, settings.amplitude);
    return AudioClip(std::move(name), kClipSampleRate, std::move(samples));
}

AudioClip SynthClick(std::string name, const ClickSettings& settings) {
    const std::size_t count = SampleCount(settings.seconds);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kClipSampleRate;
        // No attack ramp is needed, as the sine starts at 0. A clip shorter than kTailFade fades
        // over its whole length. The decay is a divisor and must be above 0.
        const double gain =
            std::exp(-t / settings.decay) *
            EdgeEnvelope(t, settings.seconds, 0.0, std::min(kTailFade, settings.seconds));
        samples[i] = static_cast<float>(std::sin(kTwoPi * settings.frequency * t) * gain *
                                        settings.amplitude);
    }
    return AudioClip(std::move(name), kClipSampleRate, std::move(samples));
}

AudioClip MixClips(std::string name, const std::vector<ClipLayer>& layers, double seconds) {
    std::size_t count = SampleCount(seconds);
    // With no length given, the mix reaches the end of the last layer: one of 0.5 s at offset 1
    // makes 1.5 s. A given length cuts off whatever runs past it.
    if (seconds <= 0) {
        for (const ClipLayer& layer : layers) {
            if (layer.clip) {
                count = std::max(count, SampleCount(layer.offset) + layer.clip->samples().size());
            }
        }
    }
    std::vector<float> samples(count, 0.0f);
    for (const ClipLayer& layer : layers) {
        if (!layer.clip) {
            continue;
        }
        // Layers are added index by index without resampling, so another rate would change their
        // speed and pitch.
        assert(layer.clip->sampleRate() == kClipSampleRate &&
               "MixClips layers must be generated at kClipSampleRate");
        const std::size_t start = SampleCount(layer.offset);
        const auto& source = layer.clip->samples();
        for (std::size_t i = 0; i < source.size() && start + i < count; ++i) {
            samples[start + i] += source[i] * layer.gain;
        }
    }
    // Clamped once the sum is complete, so layer order does not matter: 0.8 + 0.5 - 0.4 gives 0.9,
    // where clamping at each step would give 0.6.
    for (float& s : samples) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
    return AudioClip(std::move(name), kClipSampleRate, std::move(samples));
}

}  // namespace fo
