// Banners: loaded hidden and shown only on request, sizes and positions per slot, the
// second network's banner as slot 1's fallback, and a tapped banner requested afresh.

#include "AdmobFixture.h"

#include "platform/sdk/gma/GmaSdk.h"

#include <utility>

namespace admob_test {
namespace {

using fo::gma::AdPosition;
using fo::gma::AdSize;
using fo::sandbox::AdFormat;

// TranslatePosition reports through its return value whether the code is known and writes the
// position to its second argument just in that case. Callers can therefore pass in their current
// position and keep it on an unknown code.
TEST(AdmobBannerPosition, CodesOneToSixMapToTheSdkPositionsAndOthersKeepThePrevious) {
    const std::pair<int, AdPosition> table[] = {
        {1, AdPosition::kBottom},      {2, AdPosition::kTop},     {3, AdPosition::kBottomLeft},
        {4, AdPosition::kBottomRight}, {5, AdPosition::kTopLeft}, {6, AdPosition::kTopRight}};
    for (const auto& [code, expected] : table) {
        // The start value equals the expected one for code 2, so in that row it is the return
        // value that shows the code was recognised.
        AdPosition out = AdPosition::kTop;
        EXPECT_TRUE(AdmobBanner::TranslatePosition(code, out)) << code;
        EXPECT_EQ(out, expected) << code;
    }
    // 0 and 7 lie just outside the range at either end and -1 covers negatives. The start value
    // differs from the kTop used above, so a fallback to kTop would be noticed.
    for (int code : {0, 7, -1}) {
        AdPosition out = AdPosition::kBottomRight;
        EXPECT_FALSE(AdmobBanner::TranslatePosition(code, out)) << code;
        EXPECT_EQ(out, AdPosition::kBottomRight) << code;
    }
}

TEST_F(AdmobTest, ShowBeforeInitialisationStartsItThenTheBannerLoadsHiddenUntilTheNextShow) {
    Build();
    // This call starts the initialisation and is not remembered as a wish to show: once the banner
    // has loaded it stays hidden until a second call.
    handler->ShowSimpleBanner();
    EXPECT_EQ(banner->bannerView, nullptr);
    // Initialisation answers after 0.2 s and the load 0.5 s later, so about 0.7 s are needed and
    // one second covers both.
    Seconds(1.0);

    ASSERT_TRUE(handler->isInitialized);
    ASSERT_NE(banner->bannerView, nullptr);
    EXPECT_TRUE(banner->isBannerLoaded);
    EXPECT_TRUE(banner->bannerView->IsLoaded());
    // Loaded and visible are separate states of a view. A banner that appeared by itself on
    // loading would fail here.
    EXPECT_FALSE(banner->bannerView->IsVisible());
    EXPECT_FALSE(banner->isBannerShowing);
    EXPECT_FALSE(sdk->Gma().IsBannerShowing());
    EXPECT_TRUE(log.Contains("ADMOB Banner_HighECPM Loaded"));

    handler->ShowSimpleBanner();
    EXPECT_TRUE(banner->bannerView->IsShowing());
    EXPECT_TRUE(handler->IsSimpleBannerShowing());
    EXPECT_TRUE(log.Contains("ADMOB Banner_HighECPM called for showing!"));
    handler->HideAllSimpleBanners();
    EXPECT_FALSE(banner->bannerView->IsVisible());
    EXPECT_FALSE(handler->IsSimpleBannerShowing());
    EXPECT_TRUE(log.Contains("ADMOB Banner_HighECPM called for hiding!"));
}

TEST_F(AdmobTest, EverySlotLoadsHiddenWithItsSizeAndPosition) {
    Build();
    InitializePrimary();
    ASSERT_NE(banner->bannerView, nullptr);
    ASSERT_NE(banner02->bannerView02, nullptr);
    ASSERT_NE(bannerRect->bannerView, nullptr);
    EXPECT_EQ(
        banner->bannerView->Size(),
        sdk->Gma().GetCurrentOrientationAnchoredAdaptiveBannerAdSize(fo::gma::GmaSdk::kFullWidth));
    EXPECT_EQ(banner->bannerView->Size().Width(), app.Screen().width);
    EXPECT_EQ(banner02->bannerView02->Size(), AdSize::kBanner);
    EXPECT_EQ(bannerRect->bannerView->Size(), AdSize::kMediumRectangle);
    // The positions come from codes 2, 3 and 6, which the fixture passes to Initialize: top,
    // bottom left and top right.
    EXPECT_EQ(banner->bannerView->Position(), AdPosition::kTop);
    EXPECT_EQ(banner02->bannerView02->Position(), AdPosition::kBottomLeft);
    EXPECT_EQ(bannerRect->bannerView->Position(), AdPosition::kTopRight);
    EXPECT_FALSE(sdk->Gma().IsBannerShowing());
    // One line for each of the three slots, so initialisation requested no slot twice.
    EXPECT_EQ(log.Count("Loading banner ad."), 3);

    // Slots are shown independently: slot 2 and the rectangle come up while slot 1, loaded just
    // the same, stays hidden.
    handler->ShowSimpleBanner02();
    handler->ShowBannerRect();
    EXPECT_TRUE(handler->IsSimpleBanner02Showing());
    EXPECT_TRUE(handler->IsBannerRectShowing());
    EXPECT_FALSE(handler->IsSimpleBannerShowing());
}

TEST_F(AdmobTest, ARequestWhileAViewExistsReleasesTheOldViewFirstForBothSets) {
    Build();
    InitializePrimary();
    // Initialisation has already logged three loads. Clearing them makes the counts below measure
    // just the two requests that follow.
    log.Clear();
    handler->RequestNewBannerSimple();
    handler->RequestNewBannerSimple02();
    // A freed view's address may come back for its successor, so the views are told apart by
    // their state: the ones in place are live and loading.
    EXPECT_EQ(log.Count("Destroying banner view."), 2);
    EXPECT_EQ(log.Count("Loading banner ad."), 2);
    ASSERT_NE(banner->bannerView, nullptr);
    ASSERT_NE(banner02->bannerView02, nullptr);
    EXPECT_FALSE(banner->bannerView->IsDestroyed());
    EXPECT_FALSE(banner02->bannerView02->IsDestroyed());
}

TEST_F(AdmobTest, AnUnknownPositionCodeKeepsTheLastSdkPosition) {
    Build();
    InitializePrimary();
    // Code 7 is outside 1 to 6, so the translation leaves adpos as code 2 set it.
    banner->SetupBanner("android-banner", "Banner_HighECPM", 7, BannerType::SimpleBanner);
    // The view made at start-up was already at the top and proves nothing. A new request builds a
    // view from the kept adpos, and that one is checked.
    handler->RequestNewBannerSimple();
    EXPECT_EQ(banner->adpos, AdPosition::kTop);  // from code 2 at start-up
    EXPECT_EQ(banner->bannerView->Position(), AdPosition::kTop);
}

// Whatever its owner shows in slot 1's place must go with it.
TEST_F(AdmobTest, HidingSlotOneTellsTheOwnerAndHidingSlotTwoDoesNot) {
    Build();
    InitializePrimary();
    // Comparing with a count taken here keeps the case independent of notices raised during
    // start-up.
    const int before = simpleBannersHidden;
    handler->HideAllSimpleBanners02();
    EXPECT_EQ(simpleBannersHidden, before);
    handler->HideAllSimpleBanners();
    EXPECT_EQ(simpleBannersHidden, before + 1);
}

TEST_F(AdmobTest, WithNeitherBannerLoadedAShowRequestsAgainAndShowsNothing) {
    // With a fill rate of zero the banner load fails during InitializePrimary, leaving a view that
    // exists but is not loaded.
    Build([](fo::sandbox::SandboxConfig& c) {
        c.Format(fo::sandbox::Network::Gma, AdFormat::Banner).fillRate = 0.0;
    });
    InitializePrimary();
    log.Clear();
    handler->ShowSimpleBanner();
    // A new view replaced the failed one.
    EXPECT_EQ(log.Count("Destroying banner view."), 1);
    EXPECT_EQ(log.Count("Loading banner ad."), 1);
    ASSERT_NE(banner->bannerView, nullptr);
    EXPECT_FALSE(banner->bannerView->IsDestroyed());
    // The replacement load also gets time to fail. Both networks are then checked, because slot 1
    // may fall back to the second network's banner.
    Seconds(1.0);
    EXPECT_FALSE(sdk->Gma().IsBannerShowing());
    EXPECT_FALSE(sdk->UnityAds().Banner().IsShowing());
}

TEST_F(AdmobTest, ATappedBannerCountsAsUsedAndTheNextShowRequestsAFreshOne) {
    Build();
    InitializePrimary();
    handler->ShowSimpleBanner();
    // A raw pointer, good only until the next request releases the view. It is used for the tap
    // and not touched after the second show.
    fo::gma::BannerView* tapped = banner->bannerView.get();
    ASSERT_TRUE(tapped->SimulateClick());
    Frames(2);  // the SDK raises the events, then the component handles them

    EXPECT_TRUE(log.Contains("Banner view was clicked."));
    EXPECT_TRUE(log.Contains("Banner view full screen content opened."));
    EXPECT_TRUE(log.Contains("ADMOB Banner_HighECPM Closed"));
    // The closed event lowers both flags although the view still exists. The lowered loaded flag
    // is what turns the next show into a request.
    EXPECT_FALSE(banner->isBannerLoaded);
    EXPECT_FALSE(banner->isBannerShowing);

    // The first show logged "called for showing!", which would make the absence check below fail.
    log.Clear();
    handler->ShowSimpleBanner();
    EXPECT_TRUE(log.Contains("Destroying banner view."));
    EXPECT_FALSE(log.Contains("called for showing!"));
    ASSERT_NE(banner->bannerView, nullptr);
    ASSERT_FALSE(banner->bannerView->IsDestroyed());
    Seconds(1.0);
    EXPECT_TRUE(banner->isBannerLoaded);
    // The fresh banner follows the start-up rule: it loads hidden, and the show that requested it
    // is not carried over. A further call brings it up.
    EXPECT_FALSE(banner->bannerView->IsVisible());
    handler->ShowSimpleBanner();
    EXPECT_TRUE(banner->bannerView->IsShowing());
}

TEST_F(AdmobTest, ALateLoadedEventOfAReplacedViewDoesNotMarkTheNewViewLoaded) {
    Build();
    // InitializePrimary is avoided here because its one second would run past the moment this case
    // needs, between the view loading and the component hearing of it.
    handler->InitAdmobMobileAds(false, false);
    // Stepping by single frames stops right after the view has loaded. That takes about 0.7 s, or
    // 42 frames; the cap of 120 frames, 2 s, ends the loop if no load comes.
    for (int i = 0; i < 120 && !(banner02->bannerView02 && banner02->bannerView02->IsLoaded());
         ++i) {
        Frames(1);
    }
    ASSERT_TRUE(banner02->bannerView02 && banner02->bannerView02->IsLoaded());
    Frames(1);  // the SDK raised the loaded event; its handling is queued
    // This confirms the gap has been hit: the view is loaded but the component's flag is still
    // down. Without it the case could pass without testing a late event.
    ASSERT_FALSE(banner02->isBannerLoaded02);
    handler->RequestNewBannerSimple02();
    // The queued event of the old view is handled in this frame, when the component already holds
    // the new one. Taking it at face value would raise the flag for a view that has nothing to
    // show.
    Frames(1);
    EXPECT_FALSE(log.Contains("ADMOB Banner_HighECPM02 Loaded"));
    EXPECT_FALSE(banner02->isBannerLoaded02);  // the new view is still loading
    Seconds(1.0);
    EXPECT_TRUE(banner02->isBannerLoaded02);
}

TEST_F(AdmobTest, ALateClosedEventOfAReplacedViewIsIgnored) {
    Build();
    InitializePrimary();
    handler->ShowSimpleBanner02();
    banner02->bannerView02->SimulateClick();
    Frames(1);  // the SDK raised the closed event; its handling is queued
    ASSERT_TRUE(log.Contains("Banner view was clicked."));
    // The view is replaced between the raising of its closed event and the handling. In the
    // tapped-banner case above, the second frame is the one that logs "Closed"; here that line
    // must stay away.
    handler->RequestNewBannerSimple02();
    Frames(2);
    EXPECT_FALSE(log.Contains("ADMOB Banner_HighECPM02 Closed"));
}

TEST_F(AdmobTest, TeardownClearsTheSetOneFlagsAndLeavesTheViews) {
    Build();
    InitializePrimary();
    handler->ShowSimpleBanner();
    // Teardown resets what the component believes about its banners and does not release the
    // views. Slot 1 and the rectangle lose their flags, while slot 2 keeps even its loaded flag.
    handler->DestroyAllAdObjects();
    EXPECT_FALSE(banner->isBannerLoaded);
    EXPECT_FALSE(banner->isBannerShowing);
    EXPECT_FALSE(bannerRect->isBannerLoaded);
    EXPECT_NE(banner->bannerView, nullptr);
    EXPECT_TRUE(banner02->isBannerLoaded02);  // slot 2 lives in the second set
}

}  // namespace
}  // namespace admob_test
