/*
 * Runs the settings panel and the settings applier together in small scenes that builder functions
 * set up anew on each load. A choice in a list goes to the store; sound and music follow at once,
 * quality only when the next scene starts, and the tests read the outcome from the store, the
 * audio, the platform's quality level and the log. The fixture's pointers are refilled by the
 * builders, so they are null before the first Load. Scene 0 does not set the panel pointer, so a
 * test loads scene 1 before it uses the panel.
 */
#include "flow/SettingsPanel.h"

#include "MenuFixture.h"
#include "flow/SettingsApplier.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/ui/UiFactory.h"

#include <memory>

namespace {

// The name matters beyond labelling: Clicks() tells clips apart by it in the audio backend's
// events.
fo::AudioClipPtr Clip(const char* name, double seconds) {
    return std::make_shared<const fo::AudioClip>(
        fo::SynthTone(name, {.frequency = 440, .seconds = seconds}));
}

// Two scenes with the settings applier and the music object; scene 1 adds the panel.
class SettingsTest : public menu_test::MenuTest {
protected:
    // Only registers the builders; nothing is built until Load. They capture the fixture, so each
    // load points applier and musicSource at the new scene's components.
    SettingsTest() {
        engine.scenes().Add(0, "First", [this](fo::Engine& e) { BuildApplier(e); });
        engine.scenes().Add(1, "Menu", [this](fo::Engine& e) {
            BuildApplier(e);
            BuildPanel(e);
        });
    }

    void BuildApplier(fo::Engine& e) {
        fo::GameObject* statics = e.CreateObject("Settings_Statics");
        applier = statics->AddComponent<SettingsApplier>();
        applier->menuClip = menuClip;
        applier->musicVolume = 0.4f;
        fo::GameObject* music = e.CreateObject("Music");
        music->SetTag(kBackgroundMusicTag);
        musicSource = music->AddComponent<fo::AudioSource>();
        // With play-on-awake off, music that plays was started by the applier and not by the
        // source itself.
        musicSource->SetPlayOnAwake(false);
        applier->buttonPressSource = statics->AddComponent<fo::AudioSource>();
        applier->buttonPressClip = clickClip;
    }

    void BuildPanel(fo::Engine& e) {
        fo::GameObject& canvas = fo::CreateCanvas(e, "Canvas")->gameObject();
        mainPanel = &fo::CreatePanel(canvas, "MainMenuPanel")->gameObject();
        fo::GameObject* settings = &fo::CreatePanel(canvas, "SettingsPanel")->gameObject();
        // The position of an option is the number that gets stored. In the Sound and Music lists
        // "On" is 0 and "Off" is 1, so Choose(1) switches off.
        auto list = [&](const char* name, std::vector<std::string> options) {
            return fo::CreateDropdown(*settings, name, std::move(options), fo::Anchor::Center,
                                      {0, 0}, {100, 40});
        };
        panel = settings->AddComponent<SettingsPanel>();
        panel->mainPanel = mainPanel;
        panel->soundList = list("Sound", {"On", "Off"});
        panel->musicList = list("Music", {"On", "Off"});
        panel->qualityList = list("Quality", {"Very Low", "Low", "Medium", "High"});
        panel->difficultyList = list("Difficulty", {"Easy", "Medium", "Hard"});
        panel->gameModeList = list("GameMode", {"Missions", "Survival"});
        panel->settings = applier;
        // Binding comes last, once the lists and the applier are in place.
        panel->BindLists();
    }

    void Load(int scene) {
        engine.LoadScene(scene);
        Frames();
    }

    // Counts started clips by name, so the menu music's starts are left out. A test that plays
    // clickClip as music would have that counted too.
    std::size_t Clicks() const {
        std::size_t n = 0;
        for (const auto& event : audioBackend.Events(fo::AudioEventKind::Start)) {
            n += event.clip == "Click" ? 1 : 0;
        }
        return n;
    }

    // One clip object serves every scene of a test, so comparing clip() with it checks identity,
    // not equal content.
    fo::AudioClipPtr menuClip = Clip("Menu", 2.0);
    fo::AudioClipPtr clickClip = Clip("Click", 0.05);
    SettingsApplier* applier = nullptr;
    fo::AudioSource* musicSource = nullptr;
    SettingsPanel* panel = nullptr;
    fo::GameObject* mainPanel = nullptr;
};

TEST_F(SettingsTest, SceneStartAppliesStoredSoundMusicAndQuality) {
    // Only Quality is stored here; sound and music are expected to be on without a stored choice.
    store.SetInt("Quality", 1);
    Load(0);
    EXPECT_EQ(audio.volume(), 1.0f);
    EXPECT_TRUE(musicSource->isPlaying());
    EXPECT_TRUE(musicSource->loop());
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.4f);
    EXPECT_EQ(musicSource->clip(), menuClip);
    EXPECT_EQ(app.QualityLevel(), 1);
}

TEST_F(SettingsTest, GameplayClipWinsOverTheMenuClip) {
    engine.scenes().Add(2, "GamePlay", [this](fo::Engine& e) {
        BuildApplier(e);
        // Set on top of the menu clip from BuildApplier, so both are present and the check shows
        // which one wins.
        applier->gameplayClip = clickClip;
    });
    Load(2);
    EXPECT_EQ(musicSource->clip(), clickClip);
}

TEST_F(SettingsTest, SoundOffSilencesAtOnceAndAtEverySceneStartAndMutesClicks) {
    Load(1);
    applier->PlayOnButtonPress();
    EXPECT_EQ(Clicks(), 1u);
    ASSERT_TRUE(panel->soundList->Choose(1));
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_EQ(audio.volume(), 0.0f);
    applier->PlayOnButtonPress();
    EXPECT_EQ(Clicks(), 1u) << "no click sound while sound is off";
    Load(0);
    EXPECT_EQ(audio.volume(), 0.0f);
    // Scene 0 has no panel, so the menu scene is loaded again to get a list to choose from.
    Load(1);
    ASSERT_TRUE(panel->soundList->Choose(0));
    EXPECT_EQ(audio.volume(), 1.0f);
}

TEST_F(SettingsTest, MusicListStopsAndStartsTheMusic) {
    Load(1);
    ASSERT_TRUE(musicSource->isPlaying());
    ASSERT_TRUE(panel->musicList->Choose(1));
    EXPECT_EQ(store.GetInt("Music"), 1);
    EXPECT_FALSE(musicSource->isPlaying());
    ASSERT_TRUE(panel->musicList->Choose(0));
    EXPECT_TRUE(musicSource->isPlaying());
    // Taken right after the start, so a restart in MusicOn would put the time back to about this
    // value. The frames that follow must stay within the 2-second clip, because a looping source
    // wraps to 0.
    const double at = musicSource->time();
    Frames(4);
    applier->MusicOn();  // already playing: nothing restarts
    EXPECT_GT(musicSource->time(), at);
    Load(0);
    EXPECT_TRUE(musicSource->isPlaying());
}

TEST_F(SettingsTest, QualityIsStoredAndTakesEffectWithTheNextScene) {
    Load(1);
    // Read from the platform instead of written as a number, so the test does not depend on the
    // level it starts with.
    const int before = app.QualityLevel();
    ASSERT_TRUE(panel->qualityList->Choose(2));
    EXPECT_EQ(store.GetInt("Quality"), 2);
    EXPECT_TRUE(log.Contains(" QualityDropDown.value==2"));
    EXPECT_EQ(app.QualityLevel(), before) << "not before the next scene starts";
    Load(0);
    EXPECT_EQ(app.QualityLevel(), 2);
}

TEST_F(SettingsTest, DifficultyAndGameModeAreOnlyStored) {
    Load(1);
    ASSERT_TRUE(panel->difficultyList->Choose(1));
    ASSERT_TRUE(panel->gameModeList->Choose(1));
    EXPECT_EQ(store.GetInt("Difficulty"), 1);
    EXPECT_EQ(store.GetInt("GameMode"), 1);
}

TEST_F(SettingsTest, ListsShowTheStoredChoicesWhenThePanelOpens) {
    // None of the stored values is 0, so a list left on its first option would fail.
    store.SetInt("Sound", 1);
    store.SetInt("Music", 1);
    store.SetInt("Quality", 3);
    store.SetInt("Difficulty", 2);
    store.SetInt("GameMode", 1);
    Load(1);
    EXPECT_EQ(panel->soundList->value(), 1);
    EXPECT_EQ(panel->musicList->value(), 1);
    EXPECT_EQ(panel->qualityList->value(), 3);
    EXPECT_EQ(panel->difficultyList->value(), 2);
    EXPECT_EQ(panel->gameModeList->value(), 1);
    EXPECT_FALSE(musicSource->isPlaying());
}

// Each setting has its own fallback. Sound 7 and Music -3 count as off, so the lists show 1 and 1
// is stored. Quality 99 leaves the platform's level alone, and that level is shown and stored.
// Difficulty 5 and GameMode -1 become 0, the first option.
TEST_F(SettingsTest, OutOfRangeStoredChoicesShowWhatIsInUseAndAreStoredBack) {
    store.SetInt("Sound", 7);
    store.SetInt("Music", -3);
    store.SetInt("Quality", 99);
    store.SetInt("Difficulty", 5);
    store.SetInt("GameMode", -1);
    Load(1);
    const int running = app.QualityLevel();
    ASSERT_NE(running, 3) << "the platform keeps its level, not the last choice";
    EXPECT_EQ(panel->qualityList->value(), running);
    EXPECT_EQ(store.GetInt("Quality"), running);
    EXPECT_EQ(audio.volume(), 0.0f);
    EXPECT_EQ(panel->soundList->value(), 1);
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_FALSE(musicSource->isPlaying());
    EXPECT_EQ(panel->musicList->value(), 1);
    EXPECT_EQ(store.GetInt("Music"), 1);
    EXPECT_EQ(panel->difficultyList->value(), 0);
    EXPECT_EQ(store.GetInt("Difficulty"), 0);
    EXPECT_EQ(panel->gameModeList->value(), 0);
    EXPECT_EQ(store.GetInt("GameMode"), 0);
    EXPECT_TRUE(log.Contains("stored \"Quality\" 99 is not one of its 4 choices"));
}

TEST_F(SettingsTest, ReopeningShowsChoicesStoredMeanwhile) {
    Load(1);
    panel->gameObject().SetActive(false);
    store.SetInt("Difficulty", 2);  // the promotion of a level run
    // No scene load and no frame lies between this and the check, so the list must be refreshed by
    // the activation itself.
    panel->gameObject().SetActive(true);
    EXPECT_EQ(panel->difficultyList->value(), 2);
}

TEST_F(SettingsTest, BackReturnsToTheMainPanel) {
    Load(1);
    // The panel was opened without going through the main menu, so the main panel is hidden by
    // hand to give BackButton something to bring back.
    mainPanel->SetActive(false);
    panel->BackButton();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(mainPanel->activeSelf());
}

TEST_F(SettingsTest, SceneStartingPausedSwitchesNothingOnButStillSwitchesOff) {
    // Starts silent so that switching the sound on would show; the second half starts at 1 for the
    // opposite reason.
    audio.SetVolume(0.0f);
    engine.SetTimeScale(0.0);
    Load(0);
    EXPECT_EQ(audio.volume(), 0.0f) << "sound on, but time stands still: left as it was";
    EXPECT_FALSE(musicSource->isPlaying());

    store.SetInt("Sound", 1);
    store.SetInt("Music", 1);
    audio.SetVolume(1.0f);
    engine.SetTimeScale(0.0);
    Load(0);
    EXPECT_EQ(audio.volume(), 0.0f) << "switching off works at time scale 0";
    EXPECT_FALSE(musicSource->isPlaying());
}

TEST_F(SettingsTest, SceneWithoutMusicObjectIsLoggedAndKeepsGoing) {
    engine.scenes().Add(3, "Bare", [this](fo::Engine& e) {
        applier = e.CreateObject("Settings_Statics")->AddComponent<SettingsApplier>();
    });
    Load(3);
    EXPECT_TRUE(log.Contains("no object tagged \"BGMusic\""));
    // Nothing is checked after these calls: they only have to return when there is no music
    // source.
    applier->MusicOn();
    applier->MusicOff();
}

}  // namespace
