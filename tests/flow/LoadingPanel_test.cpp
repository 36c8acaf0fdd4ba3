/*
 * Runs the loading panel in small scenes on a clock the tests step by hand, 0.02 s a frame, and
 * checks its two modes. With entries in gamepanesl it shows the target panel after a wait; with an
 * empty list it loads the scene at LoadingSceneIndex. The start-up scene, index 0, differs in
 * scene mode: its bar fills at a fixed rate, it does not switch, and it repeats a cycle of ad
 * calls. A test loads a scene first, since that builds the loader, and then changes the loader's
 * fields before stepping time.
 */
#include "flow/LoadingPanel.h"

#include "ads/AdManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Filled by Build() at each load of scene 0 or 1, so it has to be read after LoadScene(). The
// GamePlay scene has no loader and leaves these pointers at the old scene's objects; after a
// switch the tests look at the engine alone.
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
        // In scene mode this is both the fill time of the bar and the hold before the switch.
        scene.loader->wait = 3.0f;
        if (withPanel) {
            target = e.CreateObject("LevelSelection", &canvas->gameObject());
            // Hidden at the start, so that finding it active later proves the loader showed it.
            target->SetActive(false);
            scene.loader->gamepanesl = {target};
        }
    }

    void Seconds(double s) { engine.Advance(s, 0.02); }

    fo::LogCapture log;
    // The order of these members matters: the engine holds on to the clock and the interface
    // system is installed on the engine, and members are destroyed in reverse order, so each user
    // goes before what it uses.
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    std::unique_ptr<fo::UiSystem> ui = fo::UiSystem::Install(engine);
    LoaderScene scene;
    fo::GameObject* target = nullptr;
};

TEST_F(GameLoaderTest, SceneModeFillsInWaitThenHoldsAndSwitches) {
    engine.LoadScene(1);  // "Menu" here is a scene without the panel list: scene mode
    // Set to zero so that the readings below measure the loader's own filling: 1.5 s of a 3 s wait
    // gives 0.5.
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
    // 2.9 s and then 3.1 s bracket the three-second wait without resting on a single frame.
    Seconds(2.9);
    EXPECT_FALSE(target->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_FALSE(scene.loader->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("Code In Loading"));
    EXPECT_GT(scene.bar->fillAmount(), 0.0f);

    // Hidden again so that the last check can pass only if the second showing works. The bar is
    // read before any frame runs, so the reset has to come with the activation itself.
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
    // At 0.1 a second, 5 s fill half the bar. The wait of 3 s, had it applied here, would have
    // filled it completely.
    Seconds(5.0);
    EXPECT_NEAR(scene.bar->fillAmount(), 0.5f, 0.02f) << "0.1 per second in the start-up scene";
    Seconds(30.0);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0) << "only the ad manager leaves the start-up scene";
    EXPECT_TRUE(log.Contains("LoadingPanel: no AdManager is alive"))
        << "the 9 s interstitial cycle reached its ad calls";
}

// The ad calls of the start-up cycle, counted by a bare ad manager that records them.
int Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::ranges::count(calls, call));
}

TEST_F(GameLoaderTest, StartupCycleRequestsAnInterstitialEveryNineSeconds) {
    // Made before the scene is loaded, so it is there for the panel's first ad calls. The test
    // goes on using it after the load.
    auto* ads = engine.CreateObject("Ads")->AddComponent<AdManager>();
    engine.LoadScene(0);
    scene.loader->gamepanesl.clear();
    engine.AdvanceFrames(1, 0.02);
    const auto opened = ads->TakeCallRecord();
    EXPECT_EQ(Count(opened, "ShowBanner"), 1);
    EXPECT_EQ(Count(opened, "HideBanner02"), 1);
    EXPECT_EQ(Count(opened, "ShowAdmobBannerRectangle"), 1);
    // The background load reaches 0.9 within the first second; from then on the cycle
    // is 3 s to the request and 6 s more to the banners.
    engine.Advance(1.0, 0.02);
    // These are ASSERTs because the next check reads through the operation, and the timing below
    // means nothing until the load has reached 0.9.
    ASSERT_TRUE(scene.loader->AsyOp);
    ASSERT_GE(scene.loader->AsyOp->progress(), 0.9f);
    ads->TakeCallRecord();
    std::vector<std::string> calls;
    std::vector<double> requestTimes;
    // Fifty frames of 0.02 s make a second, so this covers 30 s, room for at least three requests
    // nine seconds apart. Emptying the record after every frame dates each request to within one
    // frame, which the tolerance of 0.05 covers.
    for (int frame = 0; frame < 50 * 30; ++frame) {
        engine.AdvanceFrames(1, 0.02);
        for (const std::string& call : ads->TakeCallRecord()) {
            if (call == "RequestInterstitial") {
                requestTimes.push_back(engine.time().time);
            }
            calls.push_back(call);
        }
    }
    // Without this the loop over the gaps could run zero times and pass.
    ASSERT_GE(requestTimes.size(), 3u);
    for (std::size_t i = 1; i < requestTimes.size(); ++i) {
        EXPECT_NEAR(requestTimes[i] - requestTimes[i - 1], 9.0, 0.05);
    }
    // The two calls come as a pair, so their counts match wherever the 30 s window cuts the cycle.
    EXPECT_EQ(Count(calls, "ShowBanner02"), Count(calls, "HideAdmobBannerRectangle"));
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
}

TEST_F(GameLoaderTest, SceneModeShowsTheBannersJustBeforeActivation) {
    auto* ads = engine.CreateObject("Ads")->AddComponent<AdManager>();
    engine.LoadScene(1);
    Seconds(2.9);
    // Drops everything up to 2.9 s, so the calls counted below fall in the last 0.6 s, around the
    // switch. Exactly one of each also rules out a call repeated every frame.
    ads->TakeCallRecord();
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
    Seconds(0.6);
    const auto calls = ads->TakeCallRecord();
    EXPECT_EQ(Count(calls, "ShowBanner02"), 1);
    EXPECT_EQ(Count(calls, "HideAdmobBannerRectangle"), 1);
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

TEST_F(GameLoaderTest, TunablesSetTheRatesAndWaits) {
    engine.LoadScene(0);
    // Set after the load and before the first frame. At 0.25 a second, 0.9 s give 0.225, while the
    // usual 0.1 would give 0.09, well outside the tolerance. The list is left filled, so this also
    // shows the start-up rate at work in panel mode.
    scene.loader->startupFillRate = 0.25f;
    scene.loader->panelModeWait = 1.0f;
    scene.bar->SetFillAmount(0.0f);
    Seconds(0.9);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_NEAR(scene.bar->fillAmount(), 0.225f, 0.02f);
    Seconds(0.2);
    EXPECT_TRUE(target->activeSelf());
}

}  // namespace
