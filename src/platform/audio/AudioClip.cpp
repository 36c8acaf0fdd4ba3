/*
 * Takes over the name and samples and asserts a positive rate, because length() divides by it.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

namespace fo {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {
    assert(sampleRate_ > 0 && "AudioClip needs a positive sample rate (use kClipSampleRate)");
}

}  // namespace fo
