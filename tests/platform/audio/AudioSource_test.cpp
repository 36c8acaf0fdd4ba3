/*
 * Checks how AudioSource turns its settings and calls into voices. Each fixture test drives a
 * source, steps the engine in frames of 0.1 s, and compares the source's own view, such as
 * isPlaying and time, with the events and live voices of the headless backend. VoiceOf finds
 * voices by clip name, so clips that must be told apart need different names. The last test builds
 * its own engine, because the fixture would install an audio system.
 */
#include "AudioTestSupport.h"

#include "platform/engine/SceneRegistry.h"

namespace fo::test {
namespace {

using AudioSourceTest = AudioTest;

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject* object = engine.CreateObject("Radio");
    // Inactive first, so that the clip is in place before the source is enabled for the first
    // time.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Clip("Song", 1.0));
    EXPECT_TRUE(source->playOnAwake());  // the engine's default
    EXPECT_FALSE(source->isPlaying());

    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    Frames(3);

    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend.LiveVoiceCount(), 0u);

    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);  // from the start again
    // One start for each time the source was enabled; the second is a new voice, not the old one
    // resumed.
    EXPECT_EQ(backend.Events(AudioEventKind::Start).size(), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakeOffLeavesTheSourceSilent) {
    GameObject* object = engine.CreateObject("Radio");
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Clip("Song", 1.0));
    source->SetPlayOnAwake(false);
    object->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend.events().empty());
}

TEST_F(AudioSourceTest, SceneMusicSetUpByTheBuilderStartsWhenTheSceneWakes) {
    auto song = Clip("MenuSong", 1.0);
    engine.scenes().Add(0, "Menu", [song](Engine& e) {
        auto* source = e.CreateObject("BGMusic")->AddComponent<AudioSource>();
        // The clip and the loop flag are set after the component is added, yet the start event
        // below must already carry the loop. Playing therefore has to wait until the builder has
        // finished.
        source->SetClip(song);
        source->SetLoop(true);
    });
    engine.LoadScene("Menu");
    auto* source = engine.Find("BGMusic")->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    const auto starts = backend.Events(AudioEventKind::Start);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].loop);
    EXPECT_EQ(starts[0].voiceKind, VoiceKind::Source);
}

TEST_F(AudioSourceTest, DisabledSourceCannotPlayAndSaysSo) {
    AudioSource* source = MakeSource("Source", Clip("Song", 1.0));
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(Clip("Shot", 0.5));
    // Play and PlayOneShot each log the refusal, hence 2. Below, an enabled source on an inactive
    // object counts as disabled too and brings the count to 3.
    EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend.events().empty());

    source->SetEnabled(true);
    source->gameObject().SetActive(false);
    source->Play();
    EXPECT_EQ(log.Count("Can not play a disabled audio source"), 3);
}

TEST_F(AudioSourceTest, OneShotIsRecordedWithItsClipAndScaledVolume) {
    AudioSource* typing = MakeSource("Typing", nullptr);
    typing->SetVolume(0.8f);
    // At 0.04 s the clip is shorter than one frame, so a single frame is enough to end both shots.
    auto key = Clip("TypeWriter", 0.04);
    typing->PlayOneShot(key, 0.5f);
    typing->PlayOneShot(key, 0.5f);  // overlaps the first

    const auto starts = backend.Events(AudioEventKind::Start);
    ASSERT_EQ(starts.size(), 2u);
    for (const AudioEvent& e : starts) {
        EXPECT_EQ(e.clip, "TypeWriter");
        EXPECT_EQ(e.voiceKind, VoiceKind::OneShot);
        // The source's volume times the shot's own scale: 0.8 * 0.5 = 0.4.
        EXPECT_FLOAT_EQ(e.volume, 0.4f);
        EXPECT_FALSE(e.loop);
    }
    EXPECT_NE(starts[0].voice, starts[1].voice);
    // One-shots alone make the source count as playing, even though it has no clip.
    EXPECT_TRUE(typing->isPlaying());
    Frames(1);
    EXPECT_FALSE(typing->isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipWithoutInterruptingIt) {
    AudioSource* source = MakeSource("Hostage", Clip("Alarm", 1.0));
    source->SetLoop(true);
    source->Play();
    Frames(2);
    source->PlayOneShot(Clip("Follow", 0.5));
    EXPECT_EQ(backend.LiveVoiceCount(), 2u);
    EXPECT_NEAR(source->time(), 0.2, 1e-6);  // the clip's play head, not the one-shot's
    source->Stop();                          // stops one-shots too
    EXPECT_EQ(backend.LiveVoiceCount(), 0u);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NullOneShotIsRefusedWithTheEngineWarning) {
    AudioSource* source = MakeSource("Source", nullptr);
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot was called with a null AudioClip."));
    source->Play();  // no clip of its own
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no clip to play"));
    EXPECT_TRUE(backend.events().empty());
}

TEST_F(AudioSourceTest, OwnPauseStopsTheHeadAndPlayOrUnPauseResumes) {
    AudioSource* source = MakeSource("Source", Clip("Song", 1.0));
    source->Play();
    Frames(3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Ten frames would carry a running 1 s clip past its end, so a head still at 0.3 shows that it
    // really stood still.
    Frames(10);
    EXPECT_NEAR(source->time(), 0.3, 1e-6);

    source->UnPause();
    Frames(2);
    EXPECT_NEAR(source->time(), 0.5, 1e-6);
    source->Pause();
    source->Play();  // resumes rather than restarting
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5, 1e-6);
    // Neither UnPause nor the Play after a pause may start a new voice, so the first start stays
    // the only one.
    EXPECT_EQ(backend.Events(AudioEventKind::Start).size(), 1u);
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsAndANewClipStopsTheOld) {
    AudioSource* source = MakeSource("Source", Clip("First", 1.0));
    source->Play();
    Frames(4);
    // Unlike Play after a pause, Play on a running source goes back to the beginning, and the old
    // voice must not linger beside the new one.
    source->Play();
    EXPECT_EQ(source->time(), 0.0);
    EXPECT_EQ(backend.LiveVoiceCount(), 1u);

    // Changing the clip stops the sound but does not start the new clip; that takes another Play.
    source->SetClip(Clip("Second", 1.0));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend.LiveVoiceCount(), 0u);
    source->Play();
    EXPECT_EQ(backend.Voice(VoiceOf("Second"))->start.clip->name(), "Second");
}

TEST_F(AudioSourceTest, VolumeMuteAndPitchReachVoicesAlreadyPlaying) {
    AudioSource* source = MakeSource("Source", Clip("Song", 1.0));
    source->Play();
    source->PlayOneShot(Clip("Shot", 1.0), 0.5f);
    const VoiceId song = VoiceOf("Song");
    const VoiceId shot = VoiceOf("Shot");

    source->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(backend.AudibleVolume(song), 0.6f);
    // The shot keeps its own scale of 0.5 when the source's volume changes: 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(backend.AudibleVolume(shot), 0.3f);

    source->SetMute(true);
    EXPECT_EQ(backend.AudibleVolume(song), 0.0f);
    EXPECT_EQ(backend.AudibleVolume(shot), 0.0f);
    Frames(2);
    EXPECT_NEAR(source->time(), 0.2, 1e-6);  // muted, not paused
    source->SetMute(false);
    EXPECT_FLOAT_EQ(backend.AudibleVolume(song), 0.6f);

    source->SetPitch(1.5f);
    EXPECT_FLOAT_EQ(backend.Voice(song)->pitch, 1.5f);
    EXPECT_FLOAT_EQ(backend.Voice(shot)->pitch, 1.5f);
    // Sound does not run backwards here: a negative pitch is stored as 0, with a warning.
    source->SetPitch(-1.0f);
    EXPECT_EQ(source->pitch(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is below 0"));
}

TEST_F(AudioSourceTest, TimeSetBeforePlayChoosesTheStartAndSeeksWhilePlaying) {
    AudioSource* source = MakeSource("Source", Clip("Song", 1.0));
    source->SetTime(0.7);
    source->Play();
    // The offset in the start event shows that the voice began at 0.7, rather than starting at 0
    // and seeking afterwards.
    EXPECT_NEAR(backend.Events(AudioEventKind::Start)[0].offset, 0.7, 1e-9);
    Frames(2);
    EXPECT_NEAR(source->time(), 0.9, 1e-6);
    source->SetTime(0.1);
    EXPECT_NEAR(source->time(), 0.1, 1e-9);
    // From 0.1, eight frames reach 0.9, just short of the end. The ninth reaches 1.0 and ends the
    // clip.
    Frames(8);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VoicesFollowTheirObject) {
    AudioSource* source = MakeSource("Heli", Clip("Rotor", 1.0));
    source->transform().SetPosition({1, 2, 3});
    source->SetLoop(true);
    source->Play();
    EXPECT_EQ(backend.Events(AudioEventKind::Start)[0].position, glm::vec3(1, 2, 3));
    source->transform().SetPosition({4, 5, 6});
    Frames(1);
    // The start position belongs to the Start event, so the only Move is the one caused by the
    // change of position.
    const auto moves = backend.Events(AudioEventKind::Move);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].position, glm::vec3(4, 5, 6));
    Frames(1);  // no movement, no event
    EXPECT_EQ(backend.Events(AudioEventKind::Move).size(), 1u);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSound) {
    AudioSource* source = MakeSource("Crate", Clip("Song", 1.0));
    source->Play();
    source->PlayOneShot(Clip("Shot", 1.0));
    engine.Destroy(&source->gameObject());
    // The sound is checked after a frame has run. Both the clip's voice and the one-shot must then
    // be gone from the backend and from the audio system's own count.
    Frames(1);
    EXPECT_EQ(backend.LiveVoiceCount(), 0u);
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

TEST(AudioSourceWithoutSystem, WarnsAndReportsNotPlaying) {
    LogCapture log;
    DeterministicClock clock;
    Engine engine{clock};
    auto* source = engine.CreateObject("Lonely")->AddComponent<AudioSource>();
    source->SetClip(std::make_shared<const AudioClip>(SynthTone("Tone", {.seconds = 0.5})));
    source->Play();
    // Without a system, Play must leave the source usable and not playing; the warning names the
    // object so that the silence can be traced.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no audio system; \"Lonely\" plays nothing"));
}

}  // namespace
}  // namespace fo::test
