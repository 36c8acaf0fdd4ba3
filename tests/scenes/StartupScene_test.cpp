// The start-up scene's structure.

#include "scenes/StartupSceneFixture.h"

#include "ads/AdmobAppOpen.h"
#include "ads/AdmobBanners.h"
#include "ads/AdmobFullScreen.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

using StartupSceneTest = AdsInMenuFixture;

TEST_F(StartupSceneTest, HoldsTheAdLayerWiredUnderTheManager) {
    // Content is changed before Boot(), because the scene takes its ids, positions and test flag
    // from it while loading. No frame runs before the checks, so all the wiring has to be done by
    // the load itself.
    content.isTestAds = false;
    content.ids["NativeAdanceID"] = "native-unit";
    content.positions["bannerSimplePosition02"] = BannersPosition::TopRight;
    Boot();
    AdManager& m = manager();
    EXPECT_EQ(m.gameObject().name(), "AdManager");
    EXPECT_EQ(m.admobHandler->gameObject().parent(), &m.gameObject());
    EXPECT_EQ(m.unityAdsHandler->gameObject().parent(), &m.gameObject());
    ASSERT_NE(m.settings.Get(), nullptr);
    ASSERT_NE(m.consentController.Get(), nullptr);
    EXPECT_EQ(m.settings->NativeAdanceID, "native-unit");
    EXPECT_EQ(m.settings->bannerSimplePosition02, BannersPosition::TopRight);
    EXPECT_EQ(m.lastPositionCode02, 6) << "codes computed at creation";
    EXPECT_FALSE(m.isTestAds);
    EXPECT_EQ(m.MenuSceneName, "Menu");

    AdmobHandler& h = admob();
    EXPECT_NE(h.bannerHighECPM.Get(), nullptr);
    EXPECT_NE(h.bannerHighECPM02.Get(), nullptr);
    EXPECT_NE(h.bannerRectHighECPM.Get(), nullptr);
    EXPECT_NE(h.appOpenHighECPM.Get(), nullptr);
    EXPECT_NE(h.interstitialHighECPM.Get(), nullptr);
    EXPECT_NE(h.rewardedInterstitialHighECPM.Get(), nullptr);
    EXPECT_NE(h.rewardedHighECPM.Get(), nullptr);
    EXPECT_EQ(unity().rewardedVideoAdId, "Rewarded_Android") << "Android ids taken at creation";

    ASSERT_NE(m.NativeAd(AdManager::NativeSize::Small).panel.Get(), nullptr);
    ASSERT_NE(m.NativeAd(AdManager::NativeSize::Med).panel.Get(), nullptr);
    ASSERT_NE(m.NativeAd(AdManager::NativeSize::Large).panel.Get(), nullptr);
    // The button lives inside the overlay, so hiding the overlay takes the button off the screen
    // with it.
    EXPECT_TRUE(m.closeButton->IsDescendantOf(m.adLoadingCanvas.Get()));
}

TEST_F(StartupSceneTest, TheCloseButtonHidesTheOverlay) {
    Boot();
    Frame();
    // The overlay is switched on as well as the button, since an inactive ancestor would leave the
    // button inactive in the hierarchy.
    manager().adLoadingCanvas->SetActive(true);
    manager().closeButton->SetActive(true);
    ASSERT_TRUE(manager().closeButton->GetComponent<Button>()->Press());
    EXPECT_FALSE(manager().adLoadingCanvas->activeSelf());
}

TEST_F(StartupSceneTest, EverythingSurvivesTheMenuLoad) {
    // The fixture's Menu scene creates no objects, so everything found below was carried over from
    // the start-up scene.
    BootIntoMenu();
    EXPECT_NE(AdManager::Instance(*engine), nullptr);
    EXPECT_NE(manager().adLoadingCanvas.Get(), nullptr);
    EXPECT_NE(manager().consentController.Get(), nullptr);
    EXPECT_NE(manager().admobHandler->rewardedHighECPM.Get(), nullptr);
}

TEST_F(StartupSceneTest, WithoutContentTheDefaultsAreUsed) {
    Boot();
    // Boot() provides the content each time, so null replaces it afterwards and the scene is
    // loaded a second time.
    engine->services().Provide<AdsContent>(nullptr);
    engine->Destroy(&manager().gameObject());
    // The frame gives the destruction time to finish, so that the manager checked below is the one
    // built without content.
    Frame();
    engine->LoadScene(kStartupSceneIndex);
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no AdsContent provided"));
    ASSERT_NE(AdManager::Instance(*engine), nullptr);
    EXPECT_EQ(manager().MenuSceneName, "Menu");
    EXPECT_EQ(manager().rewardedAdSequences.size(), 1u);
}

// Both handlers are required children: without them no network is started.
TEST_F(StartupSceneTest, AManagerWithoutHandlersStartsNothing) {
    Boot();
    // This scene holds one object with a lone manager and no children, so the search for handlers
    // finds nothing. Index 5 keeps it apart from the Menu, which the fixture registers as 1.
    engine->scenes().Add(5, "Bare",
                         [](Engine& e) { e.CreateObject("Bare")->AddComponent<AdManager>(); });
    engine->Destroy(&manager().gameObject());
    Frame();
    engine->LoadScene(5);
    // Checked before the first frame: the missing handlers have to be reported while the scene
    // loads.
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Admob, Unity or Chartboost Ad Handler/Manager is missing!"));
    AdManager* bare = AdManager::Instance(*engine);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->admobHandler.Get(), nullptr);
    Frame(4);  // the first frame copes with the missing handlers
    // Both public entry points are called with null handlers. They have to return without a crash,
    // and no ad may be showing some frames later.
    bare->ShowBanner();
    bare->ExecuteSequence_Interstitial(0);
    Frame(4);
    EXPECT_EQ(Showing(), nullptr);
}

}  // namespace
}  // namespace fo::test
