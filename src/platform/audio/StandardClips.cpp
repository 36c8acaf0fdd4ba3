/*
 * Builds named clips by layering synthesised tones, noise bursts and clicks. Small helpers shape
 * single parts, Mix gathers parts with a start offset and a gain and renders them to a given
 * length, and the recipe table pairs each name with a function that makes the clip. Building the
 * table generates no sound; that happens when a recipe's make is called. The noise seeds are fixed
 * by the code, so repeated calls ask for the same noise. A recipe's name and its clip's name are
 * written separately and have to be changed together.
 */
#include "platform/audio/StandardClips.h"

#include "platform/audio/ClipSynth.h"

#include <array>
#include <deque>
#include <string>

namespace fo {
namespace {

// Collects generated parts and mixes them; a deque keeps the parts' addresses stable.
class Mix {
public:
    // Takes over the part and adds a layer that starts `offset` seconds into the mix. Returning
    // *this allows chaining on a temporary Mix, which lives until the end of the full expression
    // and so outlasts the Build call at its end.
    Mix& Add(AudioClip part, double offset = 0.0, float gain = 1.0f) {
        parts_.push_back(std::move(part));
        layers_.push_back({&parts_.back(), offset, gain});
        return *this;
    }
    AudioClip Build(std::string name, double seconds) const {
        return MixClips(std::move(name), layers_, seconds);
    }

private:
    // The layers point into this deque, so use a Mix where it was filled: the layers of a copy
    // would still point at the original's parts.
    std::deque<AudioClip> parts_;
    std::vector<ClipLayer> layers_;
};

// A tone at the pitch of a MIDI note with a fixed 10 ms attack. Decay is separate from length, so
// a note can fade early or ring on: the last note of Win lasts 0.9 s with a decay of 0.6, the ones
// before it 0.2 s with the default 0.08.
AudioClip Note(int midi, double seconds, Waveform wave, float amplitude, double decay = 0.08) {
    return SynthTone("", {.frequency = NoteFrequency(midi),
                          .seconds = seconds,
                          .wave = wave,
                          .attack = 0.01,
                          .decay = decay,
                          .amplitude = amplitude});
}

// A tone that glides from startHz to endHz. Its decay follows the length: the 0.12 s thump in
// Gunshot gets 0.096.
AudioClip Thump(double startHz, double endHz, double seconds, float amplitude) {
    return SynthTone("", {.frequency = startHz,
                          .endFrequency = endHz,
                          .seconds = seconds,
                          .attack = 0.002,
                          .decay = seconds * 0.8,
                          .amplitude = amplitude});
}

AudioClip Gunshot() {
    return Mix()
        .Add(SynthNoiseBurst("", {.seconds = 0.35, .decay = 0.06, .cutoff = 5000, .seed = 11}))
        .Add(Thump(140, 60, 0.12, 0.5f))
        .Build("Gunshot", 0.35);
}

// Built like Gunshot but longer: the noise decay doubles from 0.06 to 0.12, the cutoff drops from
// 5000 to 3000 and the thump starts and ends lower.
AudioClip ShotgunBlast() {
    return Mix()
        .Add(SynthNoiseBurst("", {.seconds = 0.6, .decay = 0.12, .cutoff = 3000, .seed = 12}))
        .Add(Thump(100, 45, 0.2, 0.6f))
        .Build("ShotgunBlast", 0.6);
}

// Three clicks at 0, 0.18 and 0.42 s; the last one ends at 0.48, just inside the clip.
AudioClip Reload() {
    return Mix()
        .Add(SynthClick("", {.seconds = 0.05, .frequency = 1800}))
        .Add(SynthClick("", {.seconds = 0.05, .frequency = 1200}), 0.18)
        .Add(SynthClick("", {.seconds = 0.06, .frequency = 2500, .decay = 0.006}), 0.42)
        .Build("Reload", 0.5);
}

// Decay and thump scale with the length, so one shape serves several sizes: 2.0 s gives a noise
// decay of 0.5 and a 1.0 s thump, 1.2 s gives 0.3 and 0.6.
AudioClip Explosion(const char* name, double seconds, double cutoff, std::uint32_t seed) {
    return Mix()
        .Add(SynthNoiseBurst("", {.seconds = seconds,
                                  .attack = 0.005,
                                  .decay = seconds / 4,
                                  .cutoff = cutoff,
                                  .amplitude = 0.75f,
                                  .seed = seed}))
        .Add(Thump(60, 28, seconds / 2, 0.45f))
        .Build(name, seconds);
}

AudioClip HeadShot() {
    return Mix()
        .Add(SynthNoiseBurst("", {.seconds = 0.25, .decay = 0.03, .cutoff = 6000, .seed = 16}))
        .Add(SynthTone("", {.frequency = 900,
                            .endFrequency = 500,
                            .seconds = 0.15,
                            .wave = Waveform::Square,
                            .amplitude = 0.25f}),
             0.02)
        .Build("HeadShot", 0.3);
}

// The player is hit: a dull body thump under a short rasp.
AudioClip Hurt() {
    return Mix()
        .Add(Thump(190, 80, 0.2, 0.6f))
        .Add(SynthNoiseBurst(
            "", {.seconds = 0.2, .decay = 0.04, .cutoff = 1400, .amplitude = 0.45f, .seed = 19}))
        .Build("Hurt", 0.25);
}

// The player's shot landed: one dry tick, short enough to repeat at any rate of fire.
AudioClip HitMarker() {
    return SynthClick("HitMarker",
                      {.seconds = 0.05, .frequency = 3400, .decay = 0.008, .amplitude = 0.6f});
}

// The shot killed: a tick and a higher ping after it.
AudioClip KillMarker() {
    // The tick has the same settings as HitMarker; change both if they are to go on matching. The
    // ping runs from 0.05 to 0.17 s, inside the 0.18 s clip.
    return Mix()
        .Add(
            SynthClick("", {.seconds = 0.05, .frequency = 3400, .decay = 0.008, .amplitude = 0.6f}))
        .Add(SynthTone("", {.frequency = 1760, .seconds = 0.12, .decay = 0.09, .amplitude = 0.35f}),
             0.05)
        .Build("KillMarker", 0.18);
}

// Health is low: a heartbeat, two low beats.
AudioClip LowHealth() {
    // The second beat is a little lower and softer. It ends at 0.38 s, which leaves a short rest
    // before the clip is over.
    return Mix()
        .Add(Thump(75, 45, 0.14, 0.8f))
        .Add(Thump(70, 42, 0.14, 0.6f), 0.24)
        .Build("LowHealth", 0.45);
}

AudioClip Footstep() {
    return SynthNoiseBurst("Footstep", {.seconds = 0.15,
                                        .attack = 0.004,
                                        .decay = 0.03,
                                        .cutoff = 700,
                                        .amplitude = 0.6f,
                                        .seed = 15});
}

AudioClip BombPlace() {
    return Mix()
        .Add(SynthNoiseBurst("", {.seconds = 0.2, .decay = 0.04, .cutoff = 400, .seed = 18}))
        .Add(SynthClick("", {.seconds = 0.04, .frequency = 2200}), 0.06)
        .Build("BombPlace", 0.3);
}

AudioClip Break() {
    return Mix()
        .Add(SynthNoiseBurst("", {.seconds = 0.5, .decay = 0.1, .cutoff = 8000, .seed = 17}))
        .Add(SynthClick("", {.seconds = 0.04, .frequency = 3200}), 0.05, 0.6f)
        .Add(SynthClick("", {.seconds = 0.04, .frequency = 2700}), 0.12, 0.5f)
        .Build("Break", 0.5);
}

// The first note ends at 0.1 s and the second starts at 0.12, so the two stay apart.
AudioClip Acknowledge() {
    return Mix()
        .Add(Note(81, 0.1, Waveform::Sine, 0.4f, 0.05))
        .Add(Note(86, 0.15, Waveform::Sine, 0.4f, 0.08), 0.12)
        .Build("Acknowledge", 0.3);
}

AudioClip Win() {
    Mix mix;
    const std::array<int, 3> rising{72, 76, 79};
    for (std::size_t i = 0; i < rising.size(); ++i) {
        // Starts at 0, 0.18 and 0.36 s. Each note lasts 0.2 s, so neighbours overlap by 0.02 s and
        // the run sounds joined.
        mix.Add(Note(rising[i], 0.2, Waveform::Sine, 0.4f), 0.18 * static_cast<double>(i));
    }
    // Takes the next slot, 3 x 0.18 = 0.54, and ends at 1.44 s, inside the 1.5 s clip.
    mix.Add(Note(84, 0.9, Waveform::Sine, 0.45f, 0.6), 0.54);
    return mix.Build("Win", 1.5);
}

AudioClip Fail() {
    Mix mix;
    const std::array<int, 3> falling{67, 66, 65};
    for (std::size_t i = 0; i < falling.size(); ++i) {
        // Starts at 0, 0.3 and 0.6 s, each note ending where the next begins.
        mix.Add(Note(falling[i], 0.3, Waveform::Square, 0.2f), 0.3 * static_cast<double>(i));
    }
    // Follows the third note at 3 x 0.3 = 0.9 s and slides from note 64 down to 60, ending at 1.6
    // s with the clip.
    mix.Add(SynthTone("", {.frequency = NoteFrequency(64),
                           .endFrequency = NoteFrequency(60),
                           .seconds = 0.7,
                           .wave = Waveform::Square,
                           .attack = 0.01,
                           .decay = 0.5,
                           .amplitude = 0.2f}),
            0.9);
    return mix.Build("Fail", 1.6);
}

AudioClip CoinCount() {
    return Mix()
        .Add(Note(91, 0.08, Waveform::Sine, 0.4f, 0.05))
        .Add(Note(96, 0.1, Waveform::Sine, 0.4f, 0.07), 0.05)
        .Build("CoinCount", 0.15);
}

struct Chord {
    int root;  // MIDI note
    bool minor;
};

// Four bars of four beats over a chord progression: a bass note per beat and an arpeggio in
// eighths. Everything ends inside its beat, so the clip loops without a seam.
AudioClip Music(const char* name, const std::array<Chord, 4>& bars, double beat, Waveform lead,
                float leadGain, bool drums) {
    Mix mix;
    // Indices into `tones`, one per eighth of a bar: root, third, fifth, third, octave, fifth,
    // third, fifth.
    const std::array<int, 8> arpeggio{0, 1, 2, 1, 3, 2, 1, 2};
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const Chord chord = bars[bar];
        // Semitones above the root. The third is 3 in a minor chord and 4 in a major one; the
        // fifth and the octave are the same in both.
        const std::array<int, 4> tones{0, chord.minor ? 3 : 4, 7, 12};
        for (int b = 0; b < 4; ++b) {
            // Bars and beats count from 0: bar 2, beat 1 is beat 9 of the piece, which starts at
            // 4.5 s when a beat lasts 0.5 s.
            const double at = (static_cast<double>(bar) * 4 + b) * beat;
            mix.Add(Note(chord.root - 12, beat * 0.9, Waveform::Sine, 0.35f, beat * 0.4), at);
            if (drums) {
                // A low burst on the beat, then a short one with a high cutoff half a beat later.
                // The seeds depend only on b, so the noise differs between the beats of a bar and
                // repeats from bar to bar.
                mix.Add(SynthNoiseBurst("", {.seconds = beat * 0.5,
                                             .decay = 0.05,
                                             .cutoff = 250,
                                             .amplitude = 0.4f,
                                             .seed = static_cast<std::uint32_t>(31 + b)}),
                        at);
                mix.Add(SynthNoiseBurst("", {.seconds = 0.05,
                                             .decay = 0.01,
                                             .cutoff = 9000,
                                             .amplitude = 0.15f,
                                             .seed = static_cast<std::uint32_t>(41 + b)}),
                        at + beat / 2);
            }
            for (int half = 0; half < 2; ++half) {
                const int step = b * 2 + half;
                // For a minor chord on 57, the second half of beat 1 is step 3, which picks tone
                // 1, so the note is 57 + 12 + 3 = 72.
                const int midi = chord.root + 12 + tones[static_cast<std::size_t>(arpeggio[step])];
                mix.Add(Note(midi, beat * 0.45, lead, leadGain, beat * 0.2), at + half * beat / 2);
            }
        }
    }
    // Sixteen beats in all: 8 s at 0.5 s a beat, 6 s at 0.375.
    return mix.Build(name, static_cast<double>(bars.size()) * 4 * beat);
}

}  // namespace

// `make` is a plain function pointer, so the lambdas here must capture nothing; whatever sets one
// variant apart has to be written inside its lambda.
std::vector<ClipRecipe> StandardClipRecipes() {
    return {
        {"Gunshot", Gunshot},
        {"ShotgunBlast", ShotgunBlast},
        {"Reload", Reload},
        {"Explosion", [] { return Explosion("Explosion", 2.0, 600, 13); }},
        {"ExplosionSmall", [] { return Explosion("ExplosionSmall", 1.2, 900, 14); }},
        {"HeadShot", HeadShot},
        {"Hurt", Hurt},
        {"HitMarker", HitMarker},
        {"KillMarker", KillMarker},
        {"LowHealth", LowHealth},
        {"Footstep", Footstep},
        {"ButtonClick",
         [] { return SynthClick("ButtonClick", {.seconds = 0.05, .frequency = 1500}); }},
        {"TypeWriter",
         [] {
             return SynthClick("TypeWriter", {.seconds = 0.04, .frequency = 3000, .decay = 0.003});
         }},
        {"Pickup",
         [] {
             return SynthTone("Pickup", {.frequency = 660, .endFrequency = 1320, .seconds = 0.25});
         }},
        {"HelicopterRotor",
         [] {
             return SynthSweep(
                 "HelicopterRotor",
                 {.seconds = 2.0, .modulationHz = 12.0, .depth = 0.85, .cutoff = 700});
         }},
        {"Alarm",
         [] {
             return SynthSweep("Alarm", {.seconds = 2.0,
                                         .modulationHz = 1.0,
                                         .depth = 0.2,
                                         .lowHz = 600,
                                         .highHz = 1100,
                                         .amplitude = 0.5f});
         }},
        {"BombPlace", BombPlace},
        {"Break", Break},
        {"Acknowledge", Acknowledge},
        {"Win", Win},
        {"Fail", Fail},
        {"CoinCount", CoinCount},
        {"MenuMusic",
         [] {
             return Music("MenuMusic", {{{57, true}, {53, false}, {60, false}, {55, false}}}, 0.5,
                          Waveform::Sine, 0.18f, false);
         }},
        {"LevelMusic",
         [] {
             return Music("LevelMusic", {{{52, true}, {48, false}, {50, false}, {47, true}}}, 0.375,
                          Waveform::Square, 0.07f, true);
         }},
    };
}

std::vector<AudioClip> MakeStandardClips() {
    std::vector<AudioClip> clips;
    // The returned vector is held by the loop itself and lives until the last recipe has run.
    for (const ClipRecipe& recipe : StandardClipRecipes()) {
        clips.push_back(recipe.make());
    }
    return clips;
}

}  // namespace fo
