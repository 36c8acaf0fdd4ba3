/*
 * Tests one-shot sounds played at a point in the world, from the call through to the end of the
 * voice. The tests start a voice, step frames or change scenes, then ask both the audio system and
 * the recording backend what became of it. A returned id of 0 means that nothing was played.
 */
#include "AudioTestSupport.h"

#include "platform/audio/PlayClipAtPoint.h"

namespace fo::test {
namespace {

using PlayClipAtPointTest = AudioTest;

TEST_F(PlayClipAtPointTest, PlaysAPositionedVoiceThatEndsWithTheClip) {
    const VoiceId id = PlayClipAtPoint(engine, Clip("Boom", 0.5), {10, 0, -4}, 0.7f);
    ASSERT_NE(id, 0u);
    const auto starts = backend.Events(AudioEventKind::Start);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "Boom");
    EXPECT_EQ(starts[0].voiceKind, VoiceKind::AtPoint);
    EXPECT_EQ(starts[0].position, glm::vec3(10, 0, -4));
    EXPECT_FLOAT_EQ(starts[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(backend.Voice(id)->start.spatialBlend, 1.0f);
    Frames(4);
    EXPECT_TRUE(audio.IsVoiceLive(id));
    // The fifth frame takes the voice past the end of its 0.5 s clip.
    Frames(1);
    EXPECT_FALSE(audio.IsVoiceLive(id));
    EXPECT_EQ(backend.LiveVoiceCount(), 0u);
}

TEST_F(PlayClipAtPointTest, HonoursTheListenerPause) {
    const VoiceId id = PlayClipAtPoint(engine, Clip("Boom", 0.5), {0, 0, 0});
    audio.SetPause(true);
    // Twice the frames the clip needs to finish, so it survives only if paused time does not
    // count.
    Frames(10);
    EXPECT_TRUE(audio.IsVoiceLive(id));
    EXPECT_TRUE(backend.Voice(id)->paused);
    audio.SetPause(false);
    Frames(5);
    EXPECT_FALSE(audio.IsVoiceLive(id));
}

TEST_F(PlayClipAtPointTest, GoesWithTheSceneThatPlayedIt) {
    engine.scenes().Add(0, "A", [](Engine&) {});
    engine.scenes().Add(1, "B", [](Engine&) {});
    engine.LoadScene(0);
    const VoiceId id = PlayClipAtPoint(engine, Clip("Boom", 1.0), {0, 0, 0});
    // The test steps no frames, so the clip has not played out; the scene change is what ends the
    // voice.
    engine.LoadScene(1);
    EXPECT_FALSE(audio.IsVoiceLive(id));
}

TEST_F(PlayClipAtPointTest, RefusesANullClipOrAMissingSystem) {
    EXPECT_EQ(PlayClipAtPoint(engine, nullptr, {0, 0, 0}), 0u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "PlayClipAtPoint was called with a null AudioClip."));
    // The clip below is valid, so the missing system is the one reason left to refuse.
    audio.Uninstall();
    EXPECT_EQ(PlayClipAtPoint(engine, Clip("Boom", 1.0), {0, 0, 0}), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no audio system"));
}

}  // namespace
}  // namespace fo::test
