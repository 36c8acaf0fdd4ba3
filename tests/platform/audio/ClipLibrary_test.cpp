#include "AudioTestSupport.h"

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/StandardClips.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace fo::test {
namespace {

struct StatedClip {
    const char* name;
    double seconds;
};

// The lengths the game's timing relies on (music loops, the typewriter's key sound, ...).
constexpr StatedClip kStated[] = {
    {"Gunshot", 0.35},       {"ShotgunBlast", 0.6}, {"Reload", 0.5},          {"Explosion", 2.0},
    {"ExplosionSmall", 1.2}, {"HeadShot", 0.3},     {"Footstep", 0.15},       {"ButtonClick", 0.05},
    {"TypeWriter", 0.04},    {"Pickup", 0.25},      {"HelicopterRotor", 2.0}, {"Alarm", 2.0},
    {"BombPlace", 0.3},      {"Break", 0.5},        {"Acknowledge", 0.3},     {"Win", 1.5},
    {"Fail", 1.6},           {"CoinCount", 0.15},   {"MenuMusic", 8.0},       {"LevelMusic", 6.0},
    {"Hurt", 0.25},          {"HitMarker", 0.05},   {"KillMarker", 0.18},     {"LowHealth", 0.45},
};

class ClipLibraryTest : public ::testing::Test {
protected:
    LogCapture log;
    ClipLibrary library;
};

TEST_F(ClipLibraryTest, EveryStandardClipHasItsStatedLengthAndIsAudible) {
    // Catches a clip in the library that has no row in the table; the loop below catches the
    // reverse.
    EXPECT_EQ(library.Names().size(), std::size(kStated));
    for (const StatedClip& stated : kStated) {
        SCOPED_TRACE(stated.name);
        AudioClipPtr clip = library.Get(stated.name);
        // Fatal, because the checks below dereference the clip.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), stated.name);
        EXPECT_EQ(clip->sampleRate(), kClipSampleRate);
        // Lengths are whole numbers of samples, so a stated length may be off by up to one sample.
        EXPECT_NEAR(clip->length(), stated.seconds, 1.0 / kClipSampleRate);
        EXPECT_GE(Peak(clip->samples()), 0.1f);
        EXPECT_LE(Peak(clip->samples()), 1.0f);
        EXPECT_GE(Rms(*clip, 0.0, clip->length()), 0.01);
    }
}

// How loud a clip sounds at its loudest: the RMS of its loudest 50 ms.
double LoudestWindowRms(const AudioClip& clip) {
    constexpr double kWindow = 0.05;
    double loudest = 0.0;
    for (double start = 0.0; start + kWindow <= clip.length(); start += kWindow / 2) {
        loudest = std::max(loudest, Rms(clip, start, start + kWindow));
    }
    return loudest;
}

// A blast a few metres away must not sound like a distant pop next to the player's own gun.
TEST_F(ClipLibraryTest, ExplosionsAreAsLoudAsGunfire) {
    const double gunshot = LoudestWindowRms(*library.Get("Gunshot"));
    for (const char* blast : {"Explosion", "ExplosionSmall"}) {
        SCOPED_TRACE(blast);
        const double decibels = 20.0 * std::log10(LoudestWindowRms(*library.Get(blast)) / gunshot);
        EXPECT_GT(decibels, -3.0);
        EXPECT_LT(decibels, 6.0);
    }
}

TEST_F(ClipLibraryTest, GenerationIsDeterministic) {
    const ClipLibrary again;
    for (const std::string& name : library.Names()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(library.Get(name)->samples(), again.Get(name)->samples());
    }
    // One generation, shared: every lookup hands out the same clip.
    EXPECT_EQ(library.Get("Gunshot"), library.Get("Gunshot"));
}

// Clips are made when first asked for, in whatever order the game wants them; each must be
// the clip an eager generation of the whole set makes, sample for sample, whatever was made
// before it.
TEST(ClipLibraryLazyTest, ClipsMadeOnFirstUseEqualTheEagerOnesSampleForSample) {
    LogCapture log;
    const std::vector<AudioClip> eager = MakeStandardClips();
    const ClipLibrary library;
    EXPECT_EQ(library.MadeCount(), 0u);
    std::vector<std::string> names = library.Names();
    std::reverse(names.begin(), names.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(library.IsMade(name));
        const AudioClipPtr clip = library.Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(library.IsMade(name));
        auto same = std::find_if(eager.begin(), eager.end(),
                                 [&](const AudioClip& c) { return c.name() == name; });
        ASSERT_NE(same, eager.end());
        EXPECT_EQ(clip->sampleRate(), same->sampleRate());
        EXPECT_EQ(clip->samples(), same->samples());
    }
    EXPECT_EQ(names.size(), eager.size());
}

// MakeAll makes only what is left: a clip handed out before stays the one handed out.
TEST(ClipLibraryLazyTest, MakeAllMakesWhatIsLeftAndKeepsWhatWasMade) {
    LogCapture log;
    const ClipLibrary library;
    const AudioClipPtr music = library.Get("MenuMusic");
    EXPECT_EQ(library.MadeCount(), 1u);
    EXPECT_FALSE(library.IsMade("Gunshot"));
    library.MakeAll();
    EXPECT_EQ(library.MadeCount(), library.Names().size());
    EXPECT_EQ(library.Get("MenuMusic"), music);
    EXPECT_FALSE(library.IsMade("Kazoo"));
}

// Threads asking at once (the game's thread and a helper making clips ahead) get one clip.
TEST(ClipLibraryLazyTest, ThreadsAskingAtOnceShareOneClip) {
    LogCapture log;
    const ClipLibrary library;
    std::vector<AudioClipPtr> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&library, &seen, i] {
            if (i == 0) {
                library.MakeAll();
            }
            seen[i] = library.Get("Explosion");
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const AudioClipPtr& clip : seen) {
        EXPECT_EQ(clip, seen.front());
    }
    EXPECT_NE(seen.front(), nullptr);
}

TEST_F(ClipLibraryTest, MusicLoopsWithoutAClick) {
    for (const char* name : {"MenuMusic", "LevelMusic"}) {
        SCOPED_TRACE(name);
        // The returned pointer is gone after this statement, so the reference relies on the
        // library still holding the clip.
        const auto& s = library.Get(name)->samples();
        // When looping, the last sample is followed by the first; with both within 0.02 of zero
        // the jump is at most 0.04.
        EXPECT_NEAR(s.front(), 0.0f, 0.02f);
        EXPECT_NEAR(s.back(), 0.0f, 0.02f);
    }
}

TEST_F(ClipLibraryTest, UnknownNameWarnsAndGivesNothing) {
    EXPECT_EQ(library.Get("Kazoo"), nullptr);
    EXPECT_FALSE(library.Has("Kazoo"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no audio clip named \"Kazoo\""));
}

TEST_F(ClipLibraryTest, AddedClipsAreFoundAndReplacementsLogged) {
    auto beep = std::make_shared<const AudioClip>(SynthTone("Beep", {.seconds = 0.1}));
    library.Add(beep);
    EXPECT_EQ(library.Get("Beep"), beep);
    // Checked before the next Add, whose warning contains this same word.
    EXPECT_FALSE(log.Contains("replaced"));
    library.Add(std::make_shared<const AudioClip>(SynthTone("Gunshot", {.seconds = 0.1})));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio clip \"Gunshot\" replaced"));
    // The old clip lasted 0.35 s, so 0.1 s shows that the new one took its place.
    EXPECT_NEAR(library.Get("Gunshot")->length(), 0.1, 1e-9);
}

}  // namespace
}  // namespace fo::test
