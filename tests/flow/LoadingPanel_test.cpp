#include "flow/LoadingPanel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace {

struct LoaderScene {
    LoadingPanel* loader = nullptr;
    fo::Image* bar = nullptr;
};

class GameLoaderTest : public ::testing::Test {
protected:
    GameLoaderTest() {
        engine.scenes().Add(0, "Startup", [this](fo::Engine& e) { Build(e, 2, true); });
        engine.scenes().Add(1, "Menu", [this](fo::Engine& e) { Build(e, 2, false); });
        engine.scenes().Add(2, "GamePlay", [](fo::Engine& e) { e.CreateObject("Level"); });
    }

    // A loader panel with one bar; its own object starts active (the panel is shown).
    void Build(fo::Engine& e, int sceneToLoad, bool withPanel) {
        fo::Canvas* canvas = fo::CreateCanvas(e, "Canvas");
        fo::GameObject* panel = e.CreateObject("LoadingPanel", &canvas->gameObject());
        scene.bar =
            fo::CreateImage(*panel, "Bar", "UISprite", fo::Anchor::Center, {0, 0}, {400, 40});
        scene.loader = panel->AddComponent<LoadingPanel>();
        scene.loader->LoadingBars = {scene.bar};
        scene.loader->LoadingSceneIndex = sceneToLoad;
        scene.loader->wait = 3.0f;
        if (withPanel) {
            target = e.CreateObject("LevelSelection", &canvas->gameObject());
            target->SetActive(false);
            scene.loader->gamepanesl = {target};
        }
    }

    void Seconds(double s) { engine.Advance(s, 0.02); }

    fo::LogCapture log;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    std::unique_ptr<fo::UiSystem> ui = fo::UiSystem::Install(engine);
    LoaderScene scene;
    fo::GameObject* target = nullptr;
};

TEST_F(GameLoaderTest, SceneModeFillsInWaitThenHoldsAndSwitches) {
    engine.LoadScene(1);  // "Menu" here is a scene without the panel list: scene mode
    scene.bar->SetFillAmount(0.0f);
    Seconds(1.5);
    EXPECT_NEAR(scene.bar->fillAmount(), 0.5f, 0.02f);
    Seconds(1.5);
    EXPECT_NEAR(scene.bar->fillAmount(), 1.0f, 1e-4f);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu") << "held for wait after reaching 0.9";
    Seconds(0.5);
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

TEST_F(GameLoaderTest, PanelModeShowsThePanelAfterThreeSecondsAndRefillsWhenReopened) {
    engine.LoadScene(0);
    Seconds(2.9);
    EXPECT_FALSE(target->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_FALSE(scene.loader->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("Code In Loading"));
    EXPECT_GT(scene.bar->fillAmount(), 0.0f);

    target->SetActive(false);
    scene.loader->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(scene.bar->fillAmount(), 0.0f) << "bars restart when the panel reopens";
    Seconds(3.1);
    EXPECT_TRUE(target->activeSelf()) << "the loader works again on every showing";
}

TEST_F(GameLoaderTest, StartupSceneFillsSlowlyAndNeverActivates) {
    engine.LoadScene(0);
    scene.loader->gamepanesl.clear();  // before its first frame: scene mode
    scene.bar->SetFillAmount(0.0f);
    Seconds(5.0);
    EXPECT_NEAR(scene.bar->fillAmount(), 0.5f, 0.02f) << "0.1 per second in the start-up scene";
    Seconds(30.0);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0) << "only the ad manager leaves the start-up scene";
    EXPECT_TRUE(log.Contains("LoadingPanel: no AdManager is alive"))
        << "the 9 s interstitial cycle reached its ad calls";
}

}  // namespace
