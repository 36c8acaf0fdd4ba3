// Where the primary network's callbacks run: on the SDK's worker unless ad events are
// raised on the main thread, and never once the sandbox is gone.

#include "SandboxFixture.h"

#include "platform/sdk/gma/FullScreenAds.h"

#include <atomic>
#include <thread>

namespace fo::testing {
namespace {

class GmaThreading : public SandboxFixture {
protected:
    void SetUp() override { InitGma(); }
    const std::thread::id mainThread = std::this_thread::get_id();
};

// The game's handler pattern: the SDK callback only hands work to the dispatcher.
TEST_F(GmaThreading, WorkerCallbacksReachGameCodeOnlyThroughTheDispatcher) {
    std::atomic<bool> callbackOnMain = true;
    std::atomic<bool> callbackRan = false;
    bool gameSawAd = false;
    std::thread::id gameThread;
    auto future =
        gma::InterstitialAd::Load(sdk->Gma(), std::string(gma::kTestInterstitialAndroid), {});
    future.OnCompletion([&](const auto& f) {
        callbackOnMain = std::this_thread::get_id() == mainThread;
        callbackRan = true;
        const bool loaded = f.Result()->ad != nullptr;
        sdk->Gma().Dispatcher().Enqueue([&, loaded] {
            gameSawAd = loaded;
            gameThread = std::this_thread::get_id();
        });
    });
    clock.Advance(2.0);
    sdk->Update();
    sdk->WaitIdle();
    EXPECT_TRUE(callbackRan);
    EXPECT_FALSE(callbackOnMain);
    EXPECT_FALSE(gameSawAd);  // nothing reached the game before the frame's dispatcher run
    dispatcher.RunPending();
    EXPECT_TRUE(gameSawAd);
    EXPECT_EQ(gameThread, mainThread);
}

TEST_F(GmaThreading, RaisedOnTheMainThreadEventsWaitForTheDispatcher) {
    sdk->Gma().SetRaiseAdEventsOnMainThread(true);
    std::thread::id callbackThread;
    bool ran = false;
    auto future = gma::RewardedAd::Load(sdk->Gma(), std::string(gma::kTestRewardedAndroid), {});
    future.OnCompletion([&](const auto&) {
        ran = true;
        callbackThread = std::this_thread::get_id();
    });
    clock.Advance(2.0);
    sdk->Update();
    sdk->WaitIdle();
    EXPECT_FALSE(ran);
    EXPECT_EQ(dispatcher.RunPending(), 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(callbackThread, mainThread);
}

TEST_F(GmaThreading, QueuedMainThreadCallbacksAreDroppedWithTheSandbox) {
    sdk->Gma().SetRaiseAdEventsOnMainThread(true);
    bool ran = false;
    auto future = gma::AppOpenAd::Load(sdk->Gma(), std::string(gma::kTestAppOpenAndroid), {});
    future.OnCompletion([&](const auto&) { ran = true; });
    clock.Advance(2.0);
    sdk->Update();
    ASSERT_EQ(dispatcher.PendingCount(), 1u);
    sdk.reset();
    dispatcher.RunPending();
    EXPECT_FALSE(ran);
    EXPECT_EQ(future.Status(), gma::kFutureStatusPending);
}

TEST_F(GmaThreading, DestroyingWithWorkerCallbacksInFlightIsSafe) {
    // Many completions touching their ads race the destruction; the worker must be joined
    // before any ad state goes (the sanitizers watch this test).
    std::atomic<int> ran = 0;
    std::vector<gma::Future<gma::AdLoadResult<gma::InterstitialAd>>> futures;
    for (int i = 0; i < 200; ++i) {
        futures.push_back(
            gma::InterstitialAd::Load(sdk->Gma(), std::string(gma::kTestInterstitialAndroid), {}));
        futures.back().OnCompletion([&](const auto& f) {
            f.Result()->ad->SetFullScreenContentEvents({});
            ++ran;
        });
    }
    clock.Advance(2.0);
    sdk->Update();
    sdk.reset();
    const int afterDestruction = ran;
    EXPECT_LE(afterDestruction, 200);
    EXPECT_EQ(ran, afterDestruction);  // nothing more runs once the sandbox is gone
}

TEST_F(GmaThreading, AdsOutlivingTheSandboxRefuseToShow) {
    auto future =
        gma::InterstitialAd::Load(sdk->Gma(), std::string(gma::kTestInterstitialAndroid), {});
    Pass(2.0);
    auto ad = future.Result()->ad;
    ASSERT_NE(ad, nullptr);
    sdk.reset();
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(ad->Show().Error(), gma::kAdErrorCodeUninitialized);
}

}  // namespace
}  // namespace fo::testing
