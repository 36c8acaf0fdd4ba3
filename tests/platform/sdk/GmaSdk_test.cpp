// Primary network set-up and banners: initialisation, options, banner events and sizes.

#include "SandboxFixture.h"

#include "platform/sdk/gma/BannerView.h"
#include "platform/sdk/gma/NativeAd.h"

namespace fo::testing {
namespace {

// Doesn't initialise the network in a SetUp, because some tests check the state before and during
// initialisation.
class GmaSdkSandbox : public SandboxFixture {};

TEST_F(GmaSdkSandbox, EveryInitialiseCallCompletesWithTheAdapterStatus) {
    auto first = sdk->Gma().Initialize();
    // A second call made while the first is pending gets its own future, and both must complete.
    auto second = sdk->Gma().Initialize();
    // 0.1 s is below the 200 ms latency, so the call is still pending; the 0.3 s that follow bring
    // the total to 0.4 s.
    Frame(0.1);
    EXPECT_EQ(first.Status(), gma::kFutureStatusPending);
    EXPECT_FALSE(sdk->Gma().IsInitialized());
    Pass(0.3);
    ASSERT_EQ(first.Status(), gma::kFutureStatusComplete);
    ASSERT_EQ(second.Status(), gma::kFutureStatusComplete);
    EXPECT_TRUE(sdk->Gma().IsInitialized());
    EXPECT_EQ(first.Result()->ToString(),
              "com.google.android.gms.ads.MobileAds: ready (Ready., latency 200 ms)");
}

TEST_F(GmaSdkSandbox, FailingAdapterIsReportedInTheStatusText) {
    Set("gma", "init", "fail", "true");
    Set("gma", "init", "error_message", "Adapter timed out.");
    auto future = sdk->Gma().Initialize();
    Pass(1.0);
    // A failing adapter still completes the future; the failure shows only in the status text.
    ASSERT_EQ(future.Status(), gma::kFutureStatusComplete);
    EXPECT_NE(future.Result()->ToString().find("not ready (Adapter timed out."), std::string::npos);
}

TEST_F(GmaSdkSandbox, OptionsAreRecorded) {
    sdk->Gma().SetIOSAppPauseOnBackground(true);
    sdk->Gma().SetRaiseAdEventsOnMainThread(true);
    EXPECT_TRUE(sdk->Gma().IOSAppPauseOnBackground());
    EXPECT_TRUE(sdk->Gma().RaiseAdEventsOnMainThread());
}

TEST_F(GmaSdkSandbox, AdaptiveBannerFollowsTheScreen) {
    // The size is worked out from the screen at the time of the call, so the screen is set first.
    // At 1920 by 1080, kFullWidth gives a width of 1920.
    app.SetScreen({1920, 1080});
    auto landscape =
        sdk->Gma().GetCurrentOrientationAnchoredAdaptiveBannerAdSize(gma::GmaSdk::kFullWidth);
    EXPECT_EQ(landscape.Width(), 1920);
    EXPECT_EQ(landscape.GetOrientation(), gma::Orientation::kLandscape);
    EXPECT_EQ(landscape.GetType(), gma::AdSize::kTypeAnchoredAdaptive);
    app.SetScreen({360, 640});
    auto portrait = sdk->Gma().GetCurrentOrientationAnchoredAdaptiveBannerAdSize(360);
    EXPECT_EQ(portrait.GetOrientation(), gma::Orientation::kPortrait);
    EXPECT_EQ(portrait.Height(), 54);
    EXPECT_EQ(gma::AdSize::kMediumRectangle, gma::AdSize(300, 250));
}

TEST_F(GmaSdkSandbox, BannerHiddenAtOnceStaysInvisibleUntilShown) {
    InitGma();
    std::vector<std::string> events;
    std::mutex mutex;
    // The handlers can run on the SDK's worker thread, so adding to the list is done under a lock.
    auto add = [&](std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
    };
    gma::BannerView view(sdk->Gma(), std::string(gma::kTestBannerAndroid), gma::AdSize::kBanner,
                         gma::AdPosition::kBottom);
    // Filled by position: loaded, failed, paid, impression, clicked, opened, closed. Unlike the
    // full-screen events, loaded comes first and failed second.
    view.SetEvents({[&] { add("loaded"); }, [&](const gma::AdError&) { add("failed"); },
                    [&](const gma::AdValue&) { add("paid"); }, [&] { add("impression"); },
                    [&] { add("clicked"); }, [&] { add("opened"); }, [&] { add("closed"); }});
    view.LoadAd({});
    // Hides the banner while its load is still under way; the finished load must not bring it
    // back.
    view.Hide();
    Pass(1.0);
    EXPECT_TRUE(view.IsLoaded());
    EXPECT_EQ(sdk->IsAdShowing("banner"), false);
    // A hidden banner loads but earns nothing: impression and paid come only after Show.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    view.Show();
    Frame();
    EXPECT_EQ(sdk->IsAdShowing("banner"), true);
    EXPECT_TRUE(view.SimulateClick());
    Frame();
    // The single click adds the last three entries, clicked, opened and closed, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid", "clicked", "opened",
                                                "closed"}));
    view.Destroy();
    EXPECT_EQ(sdk->IsAdShowing("banner"), false);
    // After Destroy the view stays usable as an object, but a click on it reports false.
    EXPECT_FALSE(view.SimulateClick());
}

TEST_F(GmaSdkSandbox, DuplicateFaultRaisesABannersLoadedEventTwice) {
    InitGma();
    Set("gma", "banner", "fault", "duplicate");
    // Atomic because the handler may run on the worker while the test thread owns the counter.
    std::atomic<int> loaded = 0;
    gma::BannerView view(sdk->Gma(), "unit", gma::AdSize::kBanner, gma::AdPosition::kTop);
    gma::BannerViewEvents events;
    events.onLoaded = [&] { ++loaded; };
    view.SetEvents(events);
    view.LoadAd({});
    Pass(1.0);
    EXPECT_EQ(loaded, 2);
}

TEST_F(GmaSdkSandbox, NativeLoaderGivesTheAdsAssets) {
    InitGma();
    gma::NativeAdLoader loader(sdk->Gma(), std::string(gma::kTestNative));
    std::shared_ptr<gma::NativeAd> ad;
    // The ad is handed over only through this callback, so it is set before the load starts.
    loader.SetOnNativeAdLoaded([&](std::shared_ptr<gma::NativeAd> a) { ad = std::move(a); });
    loader.LoadAd({});
    // True as soon as LoadAd returns, before any frame has run.
    EXPECT_TRUE(loader.IsLoading());
    Pass(2.0);
    EXPECT_FALSE(loader.IsLoading());
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->Headline().empty());
    EXPECT_FALSE(ad->GetResponseInfo().responseId.empty());
}

}  // namespace
}  // namespace fo::testing
