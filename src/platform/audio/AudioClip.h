#pragma once
// A sound asset: mono float samples at a sample rate, with a name the game and the logs use.
// Clips are immutable once made and shared by every source and voice that plays them.

#include <memory>
#include <string>
#include <vector>

namespace fo {

class AudioClip {
public:
    // sampleRate must be positive; samples may be empty (a silent clip of length 0).
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    // Seconds of sound at pitch 1.
    double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace fo
