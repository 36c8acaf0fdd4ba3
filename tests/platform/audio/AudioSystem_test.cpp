/*
 * Checks the rules that AudioSystem applies across voices: listener pause and volume, the moment a
 * voice ends, and what happens when no place is free. The first tests work through AudioSource on
 * the shared fixture, and play heads are compared after counted frames of 0.1 s. FrameAction makes
 * changes in the middle of a frame, and VoiceEndTest runs one check over several loop and pitch
 * settings. AudioPoolTest calls StartVoice directly on a system with only three places, so that
 * the limit is reached quickly.
 */
#include "AudioTestSupport.h"

#include <functional>

namespace fo::test {
namespace {

using AudioSystemTest = AudioTest;

// Runs an action from Update on one frame, before the audio system's own frame step.
class FrameAction : public Component {
public:
    FrameAction(std::int64_t frame, std::function<void()> action)
        : frame_(frame), action_(std::move(action)) {}

protected:
    void Update() override {
        // The test is for equality, so an action whose frame has already passed when the component
        // is added never runs.
        if (engine().time().frameCount == frame_) {
            action_();
        }
    }

private:
    std::int64_t frame_;
    std::function<void()> action_;
};

TEST_F(AudioSystemTest, ListenerPauseHoldsSourcesAndOneShotsThenResumesWhereTheyWere) {
    AudioSource* music = MakeSource("Music", Clip("Song", 1.0));
    AudioSource* gun = MakeSource("Gun", nullptr);
    music->Play();
    gun->PlayOneShot(Clip("Shot", 1.0));
    const VoiceId song = VoiceOf("Song");
    const VoiceId shot = VoiceOf("Shot");
    Frames(3);

    audio.SetPause(true);
    // Asserted rather than expected, because the lines below dereference both voices.
    ASSERT_NE(backend.Voice(song), nullptr);
    ASSERT_NE(backend.Voice(shot), nullptr);
    EXPECT_TRUE(backend.Voice(song)->paused);
    EXPECT_TRUE(backend.Voice(shot)->paused);
    EXPECT_EQ(backend.AudibleVolume(song), 0.0f);
    // Twenty frames are 2 s, twice the length of either clip, so voices that kept running would
    // have ended.
    Frames(20);
    EXPECT_TRUE(audio.IsVoiceLive(song));
    EXPECT_TRUE(audio.IsVoiceLive(shot));
    EXPECT_NEAR(music->time(), 0.3, 1e-6);
    EXPECT_NEAR(audio.VoiceTime(shot), 0.3, 1e-6);
    // Only the source's own pause counts as not playing.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(gun->isPlaying());

    audio.SetPause(false);
    EXPECT_FALSE(backend.Voice(song)->paused);
    EXPECT_FALSE(backend.Voice(shot)->paused);
    // The heads stood at 0.3, so six frames bring them to 0.9 and the seventh ends both clips.
    Frames(6);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(gun->isPlaying());
    Frames(1);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(gun->isPlaying());
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

TEST_F(AudioSystemTest, SourceIgnoringTheListenerPauseKeepsPlaying) {
    AudioSource* menu = MakeSource("MenuClick", Clip("Click", 1.0));
    menu->SetIgnoreListenerPause(true);
    audio.SetPause(true);
    menu->Play();
    Frames(5);
    // The listener was already paused when this voice started, yet the voice runs from its first
    // frame.
    EXPECT_NEAR(menu->time(), 0.5, 1e-6);
    EXPECT_FALSE(backend.Voice(VoiceOf("Click"))->paused);
    // Changing the flag mid-play puts the voice under the listener pause from then on.
    menu->SetIgnoreListenerPause(false);
    Frames(5);
    // Still 0.5: the five frames after the flag changed added nothing.
    EXPECT_NEAR(menu->time(), 0.5, 1e-6);
    EXPECT_TRUE(backend.Voice(VoiceOf("Click"))->paused);
}

TEST_F(AudioSystemTest, VoiceStartedDuringListenerPauseWaitsForTheResume) {
    AudioSource* source = MakeSource("Source", Clip("Late", 1.0));
    audio.SetPause(true);
    source->Play();
    const auto starts = backend.Events(AudioEventKind::Start);
    // The start reaches the backend at once, even under the pause; the voice is just created
    // paused.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(backend.Voice(starts[0].voice)->paused);
    Frames(15);
    EXPECT_EQ(source->time(), 0.0);
    audio.SetPause(false);
    // The 15 frames spent waiting do not count. The full 1 s is still ahead, so the voice lives
    // through nine frames and ends on the tenth.
    Frames(9);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSystemTest, ListenerVolumeScalesEveryVoiceAndIsClamped) {
    AudioSource* source = MakeSource("Source", Clip("Tone", 1.0));
    source->SetVolume(0.8f);
    source->Play();
    const VoiceId id = VoiceOf("Tone");
    EXPECT_FLOAT_EQ(backend.AudibleVolume(id), 0.8f);

    audio.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.volume(), 0.5f);
    EXPECT_FLOAT_EQ(backend.masterVolume(), 0.5f);
    // Listener volume times source volume: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(backend.AudibleVolume(id), 0.4f);

    audio.SetVolume(0.5f);  // unchanged: nothing sent
    EXPECT_EQ(backend.Events(AudioEventKind::Master).size(), 1u);

    // Values outside 0 to 1 are pulled to the nearer end, so 1.7 becomes 1 and -2 becomes 0.
    audio.SetVolume(1.7f);
    EXPECT_FLOAT_EQ(audio.volume(), 1.0f);
    audio.SetVolume(-2.0f);
    EXPECT_FLOAT_EQ(audio.volume(), 0.0f);
    EXPECT_FLOAT_EQ(backend.AudibleVolume(id), 0.0f);
    // Silence is not a stop: the voice plays on.
    Frames(5);
    EXPECT_TRUE(source->isPlaying());
}

struct EndCase {
    const char* label;
    bool loop;
    float pitch;
    // For a clip played once this is the last whole frame before length / pitch: at pitch 2 a 1 s
    // clip lasts 0.5 s, so it lives through frame 4 and is gone at 5. A loop has no such end, and
    // there the number only says how long to run before the first check.
    int lastFramePlaying;  // frames of 0.1 s after which the voice is still live
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.label;
}

// Combines the audio fixture with a parameter. WithParamInterface adds only the parameter, because
// AudioTest already derives from Test.
class VoiceEndTest : public AudioTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(VoiceEndTest, EndsAtClipLengthOverPitch) {
    const EndCase& c = GetParam();
    AudioSource* source = MakeSource("Source", Clip("Second", 1.0));
    source->SetLoop(c.loop);
    source->SetPitch(c.pitch);
    source->Play();
    Frames(c.lastFramePlaying);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_EQ(source->isPlaying(), c.loop);
    if (c.loop) {
        // Well past several wraps, away from a wrap point.
        Frames(32);
        EXPECT_TRUE(source->isPlaying());
        // 33 is the one frame above plus these 32. For "FastLoop" that gives 42 frames, 4.2 s at
        // pitch 2, or 8.4 s of sound, so the head stands at 0.4 after eight wraps.
        EXPECT_NEAR(source->time(), std::fmod((c.lastFramePlaying + 33) * kStep * c.pitch, 1.0),
                    1e-6);
    } else {
        EXPECT_EQ(backend.LiveVoiceCount(), 0u);
        // Asserted because the next line reads the first event. Exactly one stop also rules out a
        // voice that is ended twice.
        ASSERT_EQ(backend.Events(AudioEventKind::Stop).size(), 1u);
        EXPECT_NEAR(backend.Events(AudioEventKind::Stop)[0].time, (c.lastFramePlaying + 1) * kStep,
                    1e-9);
    }
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(LoopAndPitch, VoiceEndTest,
                         ::testing::Values(EndCase{"Once", false, 1.0f, 9},
                                           EndCase{"DoubleSpeed", false, 2.0f, 4},
                                           EndCase{"HalfSpeed", false, 0.5f, 19},
                                           EndCase{"Loop", true, 1.0f, 9},
                                           EndCase{"FastLoop", true, 2.0f, 9}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudioSystemTest, PitchChangeMidPlayOnlySpeedsUpTheRest) {
    AudioSource* source = MakeSource("Source", Clip("Second", 1.0));
    source->Play();
    Frames(5);  // half the clip at pitch 1
    source->SetPitch(2.0f);
    // Two frames at double speed add 0.4 to the 0.5 already played. The third would reach 1.1,
    // past the end, so the clip stops there. Applying the new pitch to the first five frames as
    // well would have ended it too early.
    Frames(2);  // the other half would take 0.25 s
    EXPECT_NEAR(source->time(), 0.9, 1e-6);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSystemTest, ChangesMadeDuringAFrameCountTheFrameUpToThem) {
    AudioSource* song = MakeSource("Song", Clip("Song", 1.0));
    AudioSource* shot = MakeSource("Shot", Clip("Shot", 1.0));
    AudioSource* late = MakeSource("Late", Clip("Late", 1.0));
    song->Play();
    shot->Play();
    // Each frame's step is the time since the previous frame, which the voice played through
    // at its old settings.
    engine.CreateObject("Director")->AddComponent<FrameAction>(6, [&] {
        // These run inside the sixth frame, after its time has passed but before the audio system
        // has stepped its voices over it.
        song->SetPitch(2.0f);
        audio.SetPause(true);
        late->Play();
    });
    Frames(5);
    Frames(1);
    // 0.6 means that the sixth step counted in full at pitch 1. Had the pause covered that step,
    // the head would stand at 0.5.
    EXPECT_NEAR(song->time(), 0.6, 1e-6);
    EXPECT_NEAR(shot->time(), 0.6, 1e-6);
    audio.SetPause(false);
    // This voice started during the sixth frame, so none of that frame's time belongs to it.
    EXPECT_EQ(late->time(), 0.0);
    Frames(1);
    // After the resume one frame adds 0.2 at pitch 2, but only 0.1 to the two voices at pitch 1.
    EXPECT_NEAR(song->time(), 0.8, 1e-6);
    EXPECT_NEAR(shot->time(), 0.7, 1e-6);
    EXPECT_NEAR(late->time(), 0.1, 1e-6);
}

TEST_F(AudioSystemTest, TimeScaleZeroDoesNotStopSound) {
    AudioSource* source = MakeSource("Source", Clip("Second", 1.0));
    engine.SetTimeScale(0.0);
    source->Play();
    Frames(5);
    // The scaled game time stands still while the play head moves on, so voices must be stepped by
    // unscaled time.
    EXPECT_EQ(engine.time().time, 0.0);
    EXPECT_NEAR(source->time(), 0.5, 1e-6);
    Frames(5);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSystemTest, UninstallStopsEveryVoiceAndWithdrawsTheService) {
    AudioSource* source = MakeSource("Source", Clip("Second", 1.0));
    source->Play();
    // The source outlives the system here. It must report that it is not playing and answer a
    // later Play with a warning, instead of using the system that was withdrawn.
    audio.Uninstall();
    EXPECT_EQ(backend.LiveVoiceCount(), 0u);
    EXPECT_EQ(engine.services().Get<AudioSystem>(), nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no audio system"));
}

TEST_F(AudioSystemTest, EmptyClipIsRefusedWithAWarning) {
    // A valid sample rate with no samples: the clip exists but has length zero, and it must be
    // turned down before the backend hears of it.
    auto empty = std::make_shared<const AudioClip>("Empty", kClipSampleRate, std::vector<float>{});
    AudioSource* source = MakeSource("Source", empty);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio clip \"Empty\" has no sound"));
    EXPECT_TRUE(backend.events().empty());
}

}  // namespace
}  // namespace fo::test

namespace fo::test {
namespace {

// A system of three voices beside the fixture's own, in an engine of its own.
class AudioPoolTest : public ::testing::Test {
protected:
    LogCapture log;
    DeterministicClock clock;
    HeadlessAudioBackend backend{clock};
    AudioSystem audio{backend, 3};
    Engine engine{clock};

    AudioPoolTest() { audio.Install(engine); }

    // Goes straight to the system without an AudioSource, so the test picks the kind itself. The
    // result is 0 when the voice is refused.
    VoiceId Start(const AudioClipPtr& clip, VoiceKind kind, bool loop = false) {
        VoiceRequest request;
        request.clip = clip;
        request.kind = kind;
        request.loop = loop;
        return audio.StartVoice(request);
    }

    // Looks for the stop among the backend's events. IsVoiceLive gives only the system's view, and
    // a voice dropped there but never stopped in the backend would sound on.
    static bool Stopped(const HeadlessAudioBackend& backend, VoiceId id) {
        for (const AudioEvent& e : backend.Events(AudioEventKind::Stop)) {
            if (e.voice == id) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(AudioPoolTest, AFullPoolGivesTheOldestOneShotsPlaceAndSaysSoOnce) {
    auto shot = ToneClip("Shot", 1.0);
    auto song = ToneClip("Song", 1.0);
    const VoiceId music = Start(song, VoiceKind::Source, true);
    const VoiceId first = Start(shot, VoiceKind::OneShot);
    // An AtPoint voice gives up its place just as a OneShot does; only Source voices are spared.
    const VoiceId second = Start(shot, VoiceKind::AtPoint);
    ASSERT_EQ(audio.VoiceCount(), 3u);
    EXPECT_FALSE(log.Contains("voices at once"));

    // No frame runs in this test, so age follows the order of the starts: the third shot takes the
    // place of the first, and the fourth that of the second.
    const VoiceId third = Start(shot, VoiceKind::OneShot);
    const VoiceId fourth = Start(shot, VoiceKind::OneShot);
    EXPECT_NE(third, 0u);
    EXPECT_NE(fourth, 0u);
    EXPECT_EQ(audio.VoiceCount(), 3u);
    EXPECT_EQ(backend.LiveVoiceCount(), 3u);
    // The music is no one-shot: it plays on; the two oldest shots made way, in order.
    EXPECT_TRUE(audio.IsVoiceLive(music));
    EXPECT_FALSE(audio.IsVoiceLive(first));
    EXPECT_FALSE(audio.IsVoiceLive(second));
    EXPECT_TRUE(Stopped(backend, first));
    EXPECT_TRUE(Stopped(backend, second));
    EXPECT_TRUE(audio.IsVoiceLive(third));
    EXPECT_TRUE(audio.IsVoiceLive(fourth));
    // Two voices made way, but the message appears once, so a busy scene does not flood the log.
    EXPECT_EQ(log.Count("more than 3 voices at once; the oldest one-shots make way"), 1);
}

TEST_F(AudioPoolTest, APoolFullOfSourcesRefusesNewSoundsAndSaysSoOnce) {
    auto song = ToneClip("Song", 1.0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Start(song, VoiceKind::Source, true), 0u);
    }
    // With no one-shot to remove, a new sound of either kind is refused, and the running sources
    // are left alone.
    EXPECT_EQ(Start(ToneClip("Shot", 1.0), VoiceKind::OneShot), 0u);
    EXPECT_EQ(Start(song, VoiceKind::Source), 0u);
    EXPECT_EQ(audio.VoiceCount(), 3u);
    // The two refused sounds never reached the backend.
    EXPECT_EQ(backend.Events(AudioEventKind::Start).size(), 3u);
    EXPECT_EQ(log.Count("all 3 voices play sources' own clips; new sounds are dropped"), 1);
}

TEST_F(AudioPoolTest, EndedVoicesFreeTheirPlacesForNewOnes) {
    auto shot = ToneClip("Shot", 0.2);
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(Start(shot, VoiceKind::OneShot), 0u);
        }
        // The shots last 0.2 s, two frames, so three frames leave one to spare before the places
        // are counted.
        engine.AdvanceFrames(3, kStep);  // the shots end
        EXPECT_EQ(audio.VoiceCount(), 0u);
    }
    // Four rounds of three: every start found a free place, although four times the capacity was
    // played in total.
    EXPECT_EQ(backend.Events(AudioEventKind::Start).size(), 12u);
    EXPECT_FALSE(log.Contains("voices at once"));
}

}  // namespace
}  // namespace fo::test
