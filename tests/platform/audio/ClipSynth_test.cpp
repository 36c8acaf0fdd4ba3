/*
 * Tests the sound generators by measuring the samples they return. Zero crossings stand in for
 * pitch, RMS over a time window for loudness and the peak for amplitude, mostly compared with a
 * tolerance or as a ratio between two windows. The tests share no state, as each synthesises its
 * own clips. The basic tone test runs once per row of a small table of waves and frequencies.
 */
#include "AudioTestSupport.h"

namespace fo::test {
namespace {

struct ToneCase {
    const char* label;
    Waveform wave;
    double hz;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// ToneCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << c.label;
}

class ToneTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ToneTest, SoundsAtItsFrequencyInsideItsEnvelope) {
    const ToneCase& c = GetParam();
    const AudioClip clip = SynthTone("T", {.frequency = c.hz,
                                           .seconds = 1.0,
                                           .wave = c.wave,
                                           .attack = 0.05,
                                           .decay = 0.2,
                                           .amplitude = 0.5f});
    EXPECT_EQ(clip.samples().size(), static_cast<std::size_t>(kClipSampleRate));
    EXPECT_DOUBLE_EQ(clip.length(), 1.0);
    // Two crossings per cycle.
    EXPECT_NEAR(ZeroCrossings(clip, 0.0, 1.0), 2 * c.hz, 4);
    EXPECT_EQ(clip.samples().front(), 0.0f);
    EXPECT_NEAR(clip.samples().back(), 0.0f, 1e-3);
    EXPECT_NEAR(Peak(clip.samples()), 0.5f, 1e-3);
    // Rising during the attack, falling through the decay.
    EXPECT_LT(Rms(clip, 0.0, 0.02), Rms(clip, 0.3, 0.7) / 2);
    EXPECT_LT(Rms(clip, 0.95, 1.0), Rms(clip, 0.3, 0.7) / 2);
}

INSTANTIATE_TEST_SUITE_P(Waves, ToneTest,
                         ::testing::Values(ToneCase{"Sine440", Waveform::Sine, 440},
                                           ToneCase{"Square220", Waveform::Square, 220},
                                           ToneCase{"Sine1000", Waveform::Sine, 1000}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ClipSynth, ToneGlidesFromItsStartToItsEndFrequency) {
    const AudioClip clip =
        SynthTone("Glide", {.frequency = 200, .endFrequency = 800, .seconds = 1.0, .decay = 0});
    const int early = ZeroCrossings(clip, 0.0, 0.2);
    const int late = ZeroCrossings(clip, 0.8, 1.0);
    // About 104 crossings are expected here and 296 in the late window. With a slack of 10 the two
    // ranges are far apart, so a tone of constant pitch cannot pass both.
    EXPECT_NEAR(early, 2 * 0.2 * 260, 10);  // mean of 200..320 Hz
    EXPECT_NEAR(late, 2 * 0.2 * 740, 10);   // mean of 680..800 Hz
}

TEST(ClipSynth, NoiseBurstIsSeededLoudestAtTheStartAndFiltered) {
    const NoiseSettings settings{
        .seconds = 0.5, .decay = 0.05, .cutoff = 4000, .amplitude = 0.8f, .seed = 7};
    const AudioClip a = SynthNoiseBurst("A", settings);
    const AudioClip b = SynthNoiseBurst("B", settings);
    NoiseSettings other = settings;
    other.seed = 8;
    // The two clips differ in name alone, so the name must not influence the noise.
    EXPECT_EQ(a.samples(), b.samples());
    EXPECT_NE(a.samples(), SynthNoiseBurst("C", other).samples());
    // The peak has to land on the requested amplitude, not merely stay below it.
    EXPECT_FLOAT_EQ(Peak(a.samples()), 0.8f);
    EXPECT_GT(Rms(a, 0.0, 0.05), 10 * Rms(a, 0.4, 0.5));
    EXPECT_NEAR(a.samples().back(), 0.0f, 1e-4);

    NoiseSettings dull = settings;
    dull.cutoff = 300;
    // The seed is unchanged, so the cutoff is the only difference. A lower cutoff removes the fast
    // swings and with them most zero crossings.
    EXPECT_LT(ZeroCrossings(SynthNoiseBurst("D", dull), 0.0, 0.1), ZeroCrossings(a, 0.0, 0.1) / 2);
}

TEST(ClipSynth, RotorSweepPulsesAtItsModulationRate) {
    const AudioClip rotor = SynthSweep("Rotor", {.seconds = 1.0, .modulationHz = 10, .depth = 0.9});
    // Loud half-way through each period, quiet at its start.
    double loud = 0, quiet = 0;
    // One period is 0.1 s. For k = 1 the loud window is 0.14 to 0.16 s and the quiet one 0.09 to
    // 0.11 s. Starting at 0 would put the quiet window partly before the clip.
    for (int k = 1; k < 9; ++k) {
        loud += Rms(rotor, (k + 0.4) / 10, (k + 0.6) / 10);
        quiet += Rms(rotor, (k - 0.1) / 10, (k + 0.1) / 10);
    }
    EXPECT_GT(loud, 3 * quiet);
}

TEST(ClipSynth, SirenSweepRisesAndFallsInPitch) {
    const AudioClip siren = SynthSweep(
        "Siren", {.seconds = 2.0, .modulationHz = 0.5, .depth = 0.0, .lowHz = 400, .highHz = 1200});
    // Period 2 s: low pitch around 0 s, high around 1 s.
    EXPECT_GT(ZeroCrossings(siren, 0.9, 1.1), 2 * ZeroCrossings(siren, 0.0, 0.2));
}

TEST(ClipSynth, ClickIsShortAndFrontLoaded) {
    const AudioClip click = SynthClick("Click", {.seconds = 0.03, .frequency = 2000});
    EXPECT_NEAR(click.length(), 0.03, 1.0 / kClipSampleRate);
    EXPECT_GT(Peak(click.samples()), 0.3f);
    // RMS is an average over its window, so a 5 ms and a 10 ms stretch can be compared directly.
    EXPECT_GT(Rms(click, 0.0, 0.005), 5 * Rms(click, 0.02, 0.03));
}

TEST(ClipSynth, MixPlacesLayersAtTheirOffsetsAndClamps) {
    // A constant level makes the sum readable: any sample of the mix tells which layers are
    // sounding there.
    auto dc = std::make_shared<const AudioClip>("Dc", kClipSampleRate,
                                                std::vector<float>(kClipSampleRate / 10, 0.75f));
    // Layers hold raw pointers, so the clip must stay alive during the call. With no length given,
    // the mix runs to the end of the last layer: 0.05 + 0.1 = 0.15 s.
    const AudioClip mix = MixClips("Mix", {{dc.get(), 0.0, 1.0f}, {dc.get(), 0.05, 1.0f}});
    EXPECT_NEAR(mix.length(), 0.15, 1.0 / kClipSampleRate);
    const auto& s = mix.samples();
    EXPECT_FLOAT_EQ(s[kClipSampleRate / 100], 0.75f);       // 0.01 s: first layer only
    // 0.75 + 0.75 would be 1.5, which is limited to full scale.
    EXPECT_FLOAT_EQ(s[kClipSampleRate * 7 / 100], 1.0f);    // 0.07 s: both, clamped
    EXPECT_FLOAT_EQ(s[kClipSampleRate * 12 / 100], 0.75f);  // 0.12 s: second only

    // The layer would run until 0.15 s, but the third argument ends the mix at 0.1 s. The last
    // sample is therefore still inside the layer, at 0.75 * 0.5 = 0.375.
    const AudioClip fixed = MixClips("Fixed", {{dc.get(), 0.05, 0.5f}}, 0.1);
    EXPECT_NEAR(fixed.length(), 0.1, 1e-9);
    EXPECT_FLOAT_EQ(fixed.samples().back(), 0.375f);  // cut at the length asked
}

TEST(ClipSynth, NoteFrequencyFollowsEqualTemperament) {
    // Note 69 is the 440 Hz reference and 12 notes up doubles the frequency. Note 60 is nine
    // below: 440 * 2^(-9/12) = 261.626.
    EXPECT_DOUBLE_EQ(NoteFrequency(69), 440.0);
    EXPECT_DOUBLE_EQ(NoteFrequency(81), 880.0);
    EXPECT_NEAR(NoteFrequency(60), 261.626, 1e-3);
}

}  // namespace
}  // namespace fo::test
