/*
 * Checks the mixer by its output: a fixture opens a backend, starts voices on a constant tone and
 * pulls blocks of stereo samples straight from Mix. Each block moves the playing voices on, so the
 * order of the Block calls is part of what a test says. The measured loudness of left and right
 * shows volume, pause, pan, distance and looping. The tests without the fixture check the distance
 * curve and the UTF-8 decoder as plain functions.
 */
#include "frontend/SdlAudioBackend.h"

#include "frontend/FontAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace fo::frontend {
namespace {

// SDL's dummy driver mixes without a sound card, so these run on any machine.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before Open, which is when SDL would pick its driver; the 1 overrides a
        // value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend_ = SdlAudioBackend::Open(&error);
        ASSERT_TRUE(backend_) << error;
        // As many samples as the rate, so mixing sampleRate() frames plays the clip through
        // exactly once.
        clip_ = std::make_shared<AudioClip>("tone", backend_->sampleRate(),
                                            std::vector<float>(backend_->sampleRate(), 0.5f));
    }

    // Left and right energy of the next block.
    std::pair<float, float> Block(int frames = 256) {
        // Two interleaved floats per frame, left first.
        std::vector<float> out(frames * 2);
        backend_->Mix(out.data(), frames);
        float left = 0;
        float right = 0;
        for (int i = 0; i < frames; ++i) {
            left += std::abs(out[i * 2]);
            right += std::abs(out[i * 2 + 1]);
        }
        return {left / frames, right / frames};
    }

    VoiceStart Voice(VoiceId id, float blend = 0.0f, glm::vec3 at = {}) {
        VoiceStart v;
        v.id = id;
        v.clip = clip_;
        v.spatialBlend = blend;
        v.position = at;
        return v;
    }

    std::unique_ptr<SdlAudioBackend> backend_;
    AudioClipPtr clip_;
};

TEST_F(SdlAudioBackendTest, FlatVoiceIsCentredAndFollowsVolumeMasterAndPause) {
    backend_->StartVoice(Voice(1));
    auto [left, right] = Block();
    EXPECT_GT(left, 0.2f);
    EXPECT_NEAR(left, right, 1e-4f);
    backend_->SetMasterVolume(0.0f);
    EXPECT_EQ(Block().first, 0.0f);
    backend_->SetMasterVolume(1.0f);
    backend_->SetVoicePaused(1, true);
    EXPECT_EQ(Block().first, 0.0f);
    backend_->SetVoicePaused(1, false);
    backend_->StopVoice(1);
    EXPECT_EQ(Block().first, 0.0f);
}

TEST_F(SdlAudioBackendTest, PositionedVoiceFallsOffWithDistanceAndPansToItsSide) {
    backend_->SetListener({0, 0, 0}, {1, 0, 0});
    backend_->StartVoice(Voice(1, 1.0f, {1, 0, 0}));
    const auto near = Block();
    EXPECT_GT(near.second, near.first * 3) << "a sound on the right is heard on the right";
    backend_->SetVoicePosition(1, {40, 0, 0});
    const auto far = Block();
    EXPECT_LT(far.second, near.second * 0.2f);
    backend_->SetVoicePosition(1, {500, 0, 0});
    EXPECT_EQ(Block().second, 0.0f);
}

TEST_F(SdlAudioBackendTest, ClipEndsUnlessLooping) {
    backend_->StartVoice(Voice(1));
    Block(backend_->sampleRate());  // the whole clip
    EXPECT_EQ(Block().first, 0.0f);
    VoiceStart looping = Voice(2);
    looping.loop = true;
    backend_->StartVoice(looping);
    Block(backend_->sampleRate());
    // The clip has been used up once by now, so sound in this block can only come from starting
    // over.
    EXPECT_GT(Block().first, 0.2f);
}

TEST(DistanceGain, FullUpCloseThenFallingToSilence) {
    EXPECT_EQ(SdlAudioBackend::DistanceGain(0.5f), 1.0f);
    EXPECT_GT(SdlAudioBackend::DistanceGain(4.0f), SdlAudioBackend::DistanceGain(8.0f));
    EXPECT_EQ(SdlAudioBackend::DistanceGain(1000.0f), 0.0f);
    // A voice asking to be heard further keeps its full volume there.
    EXPECT_EQ(SdlAudioBackend::DistanceGain(20.0f, 25.0f), 1.0f);
    // Past the full-volume distance the gain is the ratio of the two: 25 / 50 = 0.5.
    EXPECT_FLOAT_EQ(SdlAudioBackend::DistanceGain(50.0f, 25.0f), 0.5f);
}

TEST(DecodeUtf8, CodePointsAndBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("Ok"), U"Ok");
    EXPECT_EQ(DecodeUtf8("\xC3\xA9t\xC3\xA9"), U"\u00E9t\u00E9");
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a?");    // cut short
    // Only the broken lead byte turns into a question mark; the bracket after it is kept as a
    // character of its own.
    EXPECT_EQ(DecodeUtf8("\xC3(x"), U"?(x");  // not a continuation byte
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), U"\u20AC");
}

}  // namespace
}  // namespace fo::frontend
