// The start-up scene's loading screen: slow bars, background layers in turn, no ad call
// before consent allows one, an interstitial request every 9 s, and the hand-over to the
// menu by the ad manager's timeline.

#include "scenes/StartupSceneFixture.h"

#include "flow/LoadingPanel.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fo::test {
namespace {

// Drives the shipped start-up scene frame by frame and reads the loader back through object paths,
// so renaming an object in the scene breaks these lookups.
class StartupLoadingScreenTest : public StartupSceneFixture {
protected:
    // Null once the panel is gone, for example after a scene change, so a test asserts on it
    // before using it.
    LoadingPanel* Loader() {
        GameObject* panel = engine->Find("LoadingCanvas/LoadingPanel");
        return panel ? panel->GetComponent<LoadingPanel>() : nullptr;
    }
    // Reads the layer's own active flag, not that of its parents. The layer object must exist.
    bool LayerShown(int i) {
        return engine->Find("LoadingCanvas/LoadingPanel/Layer " + std::to_string(i))->activeSelf();
    }
    static int Count(const std::vector<std::string>& calls, const char* call) {
        return static_cast<int>(std::ranges::count(calls, call));
    }
};

TEST_F(StartupLoadingScreenTest, BarsFillSlowlyAndLayersComeInTurn) {
    StoreConsent(ump::ConsentStatus::Obtained);
    Boot();
    ASSERT_TRUE(Loader());
    EXPECT_TRUE(Loader()->gameObject().activeInHierarchy());
    EXPECT_EQ(Loader()->LoadingSceneIndex, 1);
    Frame();
    EXPECT_TRUE(LayerShown(0));
    EXPECT_FALSE(LayerShown(1));
    RunFor(1.25);
    EXPECT_TRUE(LayerShown(1));
    EXPECT_FALSE(LayerShown(2));
    RunFor(2.5);
    EXPECT_TRUE(LayerShown(3));
    RunFor(1.25);
    // One frame plus 1.25 + 2.5 + 1.25 s puts the clock near 5.02 s, so a bar filling at 0.1 per
    // second stands at about 0.502.
    EXPECT_NEAR(Loader()->LoadingBars[0]->fillAmount(), 0.5f, 0.02f) << "0.1 per second";
}

TEST_F(StartupLoadingScreenTest, NoAdCallBeforeConsentThenTheNineSecondCycle) {
    // The consent settings come before Boot(), which hands the config to the sandbox.
    config.consent.region = sandbox::ConsentRegion::Eea;
    config.consent.answer = sandbox::ConsentAnswer::Accept;
    config.consent.latency = 0.25;
    Boot();
    Frame();
    ASSERT_TRUE(RunUntilTrue([&] { return sdk->Consent().IsFormShowing(); }));
    // The loader's calls come, and the ad manager passes none of them to a network.
    const auto beforeConsent = manager().TakeCallRecord();
    EXPECT_GE(Count(beforeConsent, "ShowBanner"), 1);
    EXPECT_FALSE(admob().isInitialized);
    // The message is evaluated only on failure, when the list has a front element to print.
    EXPECT_TRUE(sdk->Core().Requests().empty()) << sdk->Core().Requests().front();
    EXPECT_TRUE(log.Contains("AdManager ShowBanner: consent does not allow ad requests"));

    ASSERT_TRUE(RunUntilTrue([&] { return sdk->Consent().CanRequestAds(); }));
    std::vector<double> requests;
    // Stops at the menu or at 30 s, so a stalled timeline fails the last check and does not hang.
    // Stepping single frames stamps each request to within 1/64 s, well inside the 0.05 s
    // tolerance.
    while (engine->ActiveSceneName() != "Menu" && Now() < 30.0) {
        Frame();
        for (const std::string& call : manager().TakeCallRecord()) {
            if (call == "RequestInterstitial") {
                requests.push_back(Now());
            }
        }
    }
    ASSERT_GE(requests.size(), 1u) << "the cycle asks for an interstitial once consent allows";
    // With a single request there is no interval, and the loop checks nothing.
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_NEAR(requests[i] - requests[i - 1], 9.0, 0.05);
    }
    EXPECT_EQ(engine->ActiveSceneName(), "Menu") << "the ad manager's timeline moves on";
}

}  // namespace
}  // namespace fo::test
