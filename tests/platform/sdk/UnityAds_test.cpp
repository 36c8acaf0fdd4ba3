// The second network: initialisation, placements shown with their listener, completion
// states, the banner, and listener calls only on the main thread.

#include "SandboxFixture.h"
#include "UnityRecorder.h"

namespace fo::testing {
namespace {

class UnityAdsSandbox : public SandboxFixture {
protected:
    void Init() {
        sdk->UnityAds().Initialize("5555555", false, &listener);
        Pass(1.0);
        ASSERT_TRUE(sdk->UnityAds().IsInitialized());
        // Clears both lists together, so tests count from the end of initialisation and the
        // indexes of calls and threads still match.
        listener.calls.clear();
        listener.threads.clear();
    }
    void LoadPlacement(const std::string& placement) {
        sdk->UnityAds().Load(placement, &listener);
        Pass(2.0);
        // The count covers the whole recording, so loading the same placement twice in a test
        // without clearing the recorder would give 2 and fail here.
        ASSERT_EQ(listener.Count("loaded " + placement), 1);
    }
    UnityRecorder listener;
};

TEST_F(UnityAdsSandbox, InitialisationCompletesAfterItsLatency) {
    Set("unityads", "init", "latency", "2");
    sdk->UnityAds().Initialize("5555555", true, &listener);
    // 1.8 s stays short of the configured 2 s, and the further 0.3 s brings the total to 2.1 s.
    Pass(1.8);
    EXPECT_TRUE(listener.calls.empty());
    Pass(0.3);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"init complete"}));
    EXPECT_TRUE(sdk->UnityAds().IsInitialized());
    EXPECT_TRUE(sdk->UnityAds().IsTestMode());
}

TEST_F(UnityAdsSandbox, InitialisationFailures) {
    // Three attempts run on the same sandbox, each with one cause of failure, which shows that a
    // failed attempt does not block the next.
    sdk->UnityAds().Initialize("", false, &listener);
    Pass(1.0);
    app.SetInternetReachable(false);
    sdk->UnityAds().Initialize("5555555", false, &listener);
    Pass(1.0);
    // The connection comes back only after the second attempt has reported, so the third can fail
    // only through the configured fault.
    app.SetInternetReachable(true);
    Set("unityads", "init", "fail", "true");
    Set("unityads", "init", "error_message", "Ad blocker?");
    sdk->UnityAds().Initialize("5555555", false, &listener);
    Pass(1.0);
    // Comparing the whole list also proves that no attempt reported twice or reported success.
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"init failed INVALID_ARGUMENT Game ID is empty.",
                                        "init failed INTERNAL_ERROR Network error: no connection.",
                                        "init failed INTERNAL_ERROR Ad blocker?"}));
    EXPECT_FALSE(sdk->UnityAds().IsInitialized());
}

TEST_F(UnityAdsSandbox, WatchedRewardedPlacementCompletesAndIsUsedUp) {
    Init();
    LoadPlacement("Rewarded_Android");
    sdk->UnityAds().Show("Rewarded_Android", &listener);
    // One frame delivers the start but is far too short for the ad to close by itself.
    Frame();
    EXPECT_EQ(sdk->IsAdShowing("rewarded"), true);
    sdk->WatchAd("complete");
    Frame();
    EXPECT_EQ(listener.Count("start Rewarded_Android"), 1);
    EXPECT_EQ(listener.Count("complete Rewarded_Android COMPLETED"), 1);
    EXPECT_FALSE(sdk->UnityAds().IsPlacementLoaded("Rewarded_Android"));

    // One load serves one show: after completion the placement is no longer loaded, so showing it
    // again without a new load is refused.
    sdk->UnityAds().Show("Rewarded_Android", &listener);
    Frame();
    EXPECT_EQ(listener.calls.back(),
              "show failed Rewarded_Android NOT_READY Placement Rewarded_Android is not ready.");
}

TEST_F(UnityAdsSandbox, SkippedPlacementReportsSkipped) {
    Init();
    // With watch set to skip, an ad that runs out by itself reports SKIPPED, so the test needs no
    // WatchAd call.
    Set("unityads", "rewarded", "watch", "skip");
    LoadPlacement("Rewarded_Android");
    sdk->UnityAds().Show("Rewarded_Android", &listener);
    Pass(16.0);  // closes itself after 15 s
    EXPECT_EQ(listener.Count("complete Rewarded_Android SKIPPED"), 1);
    EXPECT_EQ(sdk->IsAdShowing("rewarded"), false);
}

TEST_F(UnityAdsSandbox, DuplicateFaultCompletesTwice) {
    Init();
    Set("unityads", "interstitial", "fault", "duplicate");
    LoadPlacement("Interstitial_Android");
    sdk->UnityAds().Show("Interstitial_Android", &listener);
    Frame();
    // A single close must produce both completion calls. It also shows that closing an
    // interstitial counts as COMPLETED, not SKIPPED.
    sdk->CloseAd();
    Frame();
    EXPECT_EQ(listener.Count("complete Interstitial_Android COMPLETED"), 2);
}

TEST_F(UnityAdsSandbox, ShowFailureAndCallsBeforeInitialisation) {
    // Init clears the recorder, so what these early calls report is not checked. They show that
    // calling too soon does not spoil a later initialisation, load or show.
    sdk->UnityAds().Load("Interstitial_Android", &listener);
    sdk->UnityAds().Show("Interstitial_Android", &listener);
    Frame();
    Init();
    // Only the show is made to fail; the load below still has to succeed, or LoadPlacement would
    // stop on its count.
    Set("unityads", "interstitial", "show_failure", "true");
    LoadPlacement("Interstitial_Android");
    sdk->UnityAds().Show("Interstitial_Android", &listener);
    Frame();
    EXPECT_EQ(listener.calls.back(),
              "show failed Interstitial_Android VIDEO_PLAYER_ERROR The ad failed to show.");
    EXPECT_EQ(sdk->IsAdShowing("interstitial"), false);
}

TEST_F(UnityAdsSandbox, ListenerCallsComeOnTheMainThreadDuringAFrame) {
    Init();
    sdk->UnityAds().Load("Interstitial_Android", &listener);
    // These are the steps of Frame taken apart, so the test can look between the worker finishing
    // and the callbacks running.
    clock.Advance(2.0);
    sdk->Update();
    sdk->WaitIdle();
    EXPECT_TRUE(listener.calls.empty());  // queued for the dispatcher, not called yet
    dispatcher.RunPending();
    // Must stop the test on failure, because the next line reads the first recorded thread.
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.threads[0], std::this_thread::get_id());
}

TEST_F(UnityAdsSandbox, ForgottenListenerGetsNothingMore) {
    Init();
    // Held on the heap so that it can be freed while the test still runs the dispatcher.
    auto gone = std::make_unique<UnityRecorder>();
    sdk->UnityAds().Load("Interstitial_Android", gone.get());
    clock.Advance(2.0);
    sdk->Update();
    // Comes after the load is due and before callbacks run, so a call to the listener may already
    // be waiting. The listener must be forgotten before it is freed, not after.
    sdk->UnityAds().ForgetListener(gone.get());
    gone.reset();
    dispatcher.RunPending();  // would call the freed listener (the sanitizers watch)
    // Forgetting the listener drops the report, not the load.
    EXPECT_TRUE(sdk->UnityAds().IsPlacementLoaded("Interstitial_Android"));
}

TEST_F(UnityAdsSandbox, BannerLoadsShowsAndHidesWithoutDestroying) {
    Init();
    std::vector<std::string> calls;
    auto& banner = sdk->UnityAds().Banner();
    banner.SetPosition(unityads::BannerPosition::kTopCenter);
    banner.Load("Banner_Android", {[&] { calls.push_back("loaded"); },
                                   [&](const std::string& m) { calls.push_back("error " + m); }});
    Pass(1.0);
    unityads::BannerOptions options{[&] { calls.push_back("click"); },
                                    [&] { calls.push_back("hide"); },
                                    [&] { calls.push_back("show"); }};
    banner.Show("Banner_Android", options);
    Frame();
    EXPECT_EQ(sdk->IsAdShowing("banner"), true);
    EXPECT_TRUE(banner.SimulateClick());
    // Hiding takes the banner off screen but keeps it loaded, so the second Show needs no new
    // Load.
    banner.Hide();
    Frame();
    EXPECT_EQ(sdk->IsAdShowing("banner"), false);
    EXPECT_TRUE(banner.IsLoaded());
    banner.Show("Banner_Android", options);
    Frame();
    // A single "loaded" beside two "show" entries confirms that the banner was reused.
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "show", "click", "hide", "show"}));
    EXPECT_EQ(banner.Position(), unityads::BannerPosition::kTopCenter);
}

}  // namespace
}  // namespace fo::testing
