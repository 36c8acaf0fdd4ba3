/*
 * Checks the commands a menu script uses: loading-bar fill, quality, volume, music state and key
 * presses. One scene with a loading panel, a music source and a component that quits on the back
 * key is loaded in the fixture's constructor, so the scripts need no scene line. The tests set
 * state through the services or kept pointers and let the driver read it back.
 */
#include "automation/Driver.h"
#include "flow/LoadingPanel.h"
#include "flow/SettingsApplier.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace fo::automation {
namespace {

// Quits the application while the back key is held, as the main menu does.
class QuitOnBackKey : public Component {
protected:
    void Update() override {
        auto* input = engine().services().Get<touch::TouchInput>();
        // The key's held state is polled, so a frame has to run while the key is down for the quit
        // to happen.
        if (input && input->GetKey(touch::Key::kEscape)) {
            engine().services().Get<AppServices>()->Quit();
        }
    }
};

class MenuCommandsTest : public ::testing::Test {
protected:
    MenuCommandsTest() {
        audio.Install(engine);
        engine.services().Provide<AppServices>(&app);
        engine.scenes().Add(1, "Menu", [this](Engine& e) {
            GameObject& canvas = CreateCanvas(e, "MenuCanvas")->gameObject();
            GameObject& panel = CreatePanel(canvas, "LoadingPanel")->gameObject();
            // The builder stores the bar and the music source in the fixture. They belong to the
            // scene, so the pointers hold only as long as it stays loaded.
            bar = CreateImage(panel, "Bar", "UISprite", Anchor::Center, {0, 0}, {100, 10});
            bar->SetFillAmount(0.25f);
            panel.AddComponent<LoadingPanel>()->LoadingBars = {bar};
            panel.GetComponent<LoadingPanel>()->SetEnabled(false);  // the fill stays put
            GameObject* music = e.CreateObject("Music");
            music->SetTag(kBackgroundMusicTag);
            source = music->AddComponent<AudioSource>();
            // Keeps the music silent after loading, so a test can see "stopped" first and start it
            // itself.
            source->SetPlayOnAwake(false);
            source->SetClip(std::make_shared<const AudioClip>(
                SynthTone("Tune", {.frequency = 440, .seconds = 2.0})));
            e.CreateObject("Menu")->AddComponent<QuitOnBackKey>();
        });
        // Loaded in the constructor body, when the members are all initialised, because the scene
        // builder writes to bar and source.
        engine.LoadScene(1);
    }
    ~MenuCommandsTest() override {
        // The engine goes first, so that its audio sources are gone before the audio system they
        // play through is uninstalled.
        engine.Shutdown();
        audio.Uninstall();
    }

    int Run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        return driver.Run(in);
    }

    LogCapture quiet;
    DeterministicClock clock;
    HeadlessAudioBackend backend{clock};
    AudioSystem audio{backend};
    AppServices app;
    Engine engine{clock};
    std::unique_ptr<UiSystem> ui = UiSystem::Install(engine);
    std::unique_ptr<touch::TouchInput> input = touch::TouchInput::Install(engine);
    Image* bar = nullptr;
    AudioSource* source = nullptr;
    std::ostringstream out;
    Driver driver{engine, out, false};
};

TEST_F(MenuCommandsTest, LoadingFillReadsAPanelOrAPicture) {
    // The path may name the panel, whose bar is then read, or the image itself. The second line
    // shows the tolerance: 0.255 still matches 0.25, while 0.5 below does not.
    EXPECT_EQ(Run("expect loading-fill MenuCanvas/LoadingPanel 0.25\n"
                  "expect loading-fill MenuCanvas/LoadingPanel/Bar 0.255\n"),
              0)
        << out.str();
    EXPECT_EQ(Run("expect loading-fill MenuCanvas/LoadingPanel 0.5\n"), 1);
    EXPECT_NE(out.str().find("filled to 0.250"), std::string::npos) << out.str();
    // The canvas exists but has neither a loading panel nor a fill of its own, so the command
    // fails with 1; the word "half" is not a number and gives 2.
    EXPECT_EQ(Run("expect loading-fill MenuCanvas 0.5\n"), 1);
    EXPECT_EQ(Run("expect loading-fill MenuCanvas/LoadingPanel half\n"), 2);
}

TEST_F(MenuCommandsTest, QualityVolumeAndMusic) {
    app.SetQualityLevel(3);
    audio.SetVolume(0.0f);
    EXPECT_EQ(Run("expect quality 3\nexpect volume 0\nexpect music stopped\n"), 0) << out.str();
    EXPECT_EQ(Run("expect quality 2\n"), 1);
    EXPECT_EQ(Run("expect volume 1\n"), 1);
    source->Play();
    EXPECT_EQ(Run("expect music playing\n"), 0) << out.str();
    EXPECT_EQ(Run("expect music loud\n"), 2);
}

TEST_F(MenuCommandsTest, HeldBackKeyEndsTheRunWithSuccess) {
    EXPECT_EQ(Run("frames 1\nkey escape\nexpect scene Nowhere\n"), 0) << out.str();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_NE(out.str().find("the game quit at line 2"), std::string::npos) << out.str();
    EXPECT_EQ(input->GetKey(touch::Key::kEscape), false) << "the key is let go";
}

TEST_F(MenuCommandsTest, UnknownKeyIsMalformed) {
    EXPECT_EQ(Run("key hyperspace\n"), 2);
    // The key is known here, but the number after it is negative. The line has to be rejected
    // before the key goes down, or the scene would quit.
    EXPECT_EQ(Run("key escape -1\n"), 2);
    EXPECT_FALSE(app.QuitRequested());
}

}  // namespace
}  // namespace fo::automation
