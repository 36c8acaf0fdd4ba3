// Rewarded videos asked for by a requester: the answer names what the video was for, comes
// back once and only to the requester whose video paid, whatever the SDK repeats.

#include "scenes/StartupSceneFixture.h"

#include "core/Wallet.h"
#include "flow/ConnectivityCheck.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/ShortOfFundsBuilder.h"
#include "shop/ShortOfFundsPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fo::test {
namespace {

using sandbox::AdFormat;
using sandbox::Network;

// Drives rewarded videos through the ad manager in the menu and records what each requester is
// told. A case makes the primary network ready, starts a sequence, ends the video with "complete"
// or "skip", then runs time on so that late or repeated callbacks can arrive before the answers
// are counted. Answers builds the request and collects purpose and result pairs; its callback
// captures this, so the object must stay alive and in place until the answer has come. Sandbox
// faults and fill rates are set before booting into the menu.
struct Answers {
    std::vector<std::pair<std::string, bool>> heard;
    AdManager::RewardedRequest For(std::string purpose) {
        return {std::move(purpose),
                [this](const std::string& p, bool granted) { heard.emplace_back(p, granted); }};
    }
};

// The TEST_F cases share this fixture but must not call GetParam, which is valid only in the
// TEST_P case.
class RewardedRequestTest : public AdsInMenuFixture,
                            public ::testing::WithParamInterface<sandbox::FaultMode> {
protected:
    // Runs frames until the requested video has loaded. A failed ASSERT leaves only this helper,
    // not the case that called it.
    void ReadyPrimary() {
        manager().RequestRewardedVideo();
        ASSERT_TRUE(RunUntilTrue([&] { return admob().IsAnyRewardedAdReady; }));
    }
    void ShowFor(Answers& requester, const std::string& purpose) {
        ReadyPrimary();
        manager().ExecuteSequence_Rewarded(0, requester.For(purpose));
        Frame();
        // Confirms that the primary network's video is on screen, so the WatchAd that follows acts
        // on this request.
        ASSERT_TRUE(Covering(Network::Gma, AdFormat::RewardedInterstitial));
    }
};

TEST_P(RewardedRequestTest, EachRequesterHearsItsOwnGrantOnce) {
    config.Format(Network::Gma, AdFormat::RewardedInterstitial).fault = GetParam();
    BootIntoMenu();
    Answers store;
    Answers level;
    ShowFor(store, "Coins");
    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    // One second outlasts the 0.1 s wait before the reward and leaves room for a repeated
    // callback, which would make the count 2.
    RunFor(1.0);
    ASSERT_EQ(store.heard.size(), 1u);
    EXPECT_EQ(store.heard[0], std::make_pair(std::string("Coins"), true));
    EXPECT_TRUE(level.heard.empty());

    // The purpose comes back exactly as given, so its spelling here must match the expected pair
    // below.
    ShowFor(level, "Gernades");
    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    RunFor(1.0);
    ASSERT_EQ(level.heard.size(), 1u);
    EXPECT_EQ(level.heard[0], std::make_pair(std::string("Gernades"), true));
    // The second video must not reach the first requester again: its count stays at 1.
    EXPECT_EQ(store.heard.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Faults, RewardedRequestTest,
                         ::testing::Values(sandbox::FaultMode::None,
                                           sandbox::FaultMode::Duplicate));

TEST_F(RewardedRequestTest, AVideoClosedWithoutItsRewardIsAnsweredNotGrantedWhenItCloses) {
    BootIntoMenu();
    Answers first;
    Answers second;
    ShowFor(first, "Health");
    ASSERT_FALSE(sdk->WatchAd("skip").has_value());
    RunFor(1.0);
    // A skipped video still gets an answer, with false; silence would leave the requester waiting.
    ASSERT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(first.heard[0], std::make_pair(std::string("Health"), false));
    // A new request follows a refused one. The first requester must hear nothing more, neither
    // when this video opens nor when it pays.
    ShowFor(second, "Coins");
    EXPECT_EQ(first.heard.size(), 1u);
    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    RunFor(1.0);
    EXPECT_EQ(first.heard.size(), 1u);
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_TRUE(second.heard[0].second);
}

// The menu's short-of-funds panel on the real ad layer: a skipped video stops its wait and
// says so; a watched one pays.
TEST_F(RewardedRequestTest, TheShortOfFundsPanelHearsASkippedVideoAndAWatchedOne) {
    BootIntoMenu();
    fo::GameObject& canvas = fo::CreateCanvas(*engine, "Canvas")->gameObject();
    auto* wallet = engine->CreateObject("Data_Store")->AddComponent<Wallet>();
    auto* check = engine->CreateObject("Check_InternetStatus")->AddComponent<ConnectivityCheck>();
    ShortOfFundsPanel* panel =
        BuildShortOfFundsPanel(*engine, canvas, *wallet, RewardedGrants{}, check);
    // The new components get a frame before the panel is used.
    Frame();
    ASSERT_NE(panel->statusLabel.Get(), nullptr);
    // Taken as a baseline, so the case does not depend on the wallet's starting amount.
    const int boxes = wallet->healthBoxes;
    panel->Open(ShortItem::Health);
    ReadyPrimary();
    panel->WatchVideoForHealth();
    Frame();
    ASSERT_TRUE(Covering(Network::Gma, AdFormat::RewardedInterstitial));
    // The text stays at loading while the video covers the screen; it changes once the answer
    // arrives.
    EXPECT_EQ(panel->statusLabel->text(), "Loading video...");
    ASSERT_FALSE(sdk->WatchAd("skip").has_value());
    RunFor(1.0);
    EXPECT_FALSE(panel->waitingForVideo());
    EXPECT_EQ(panel->statusLabel->text(), "No reward: the video did not play to its end");
    EXPECT_EQ(wallet->healthBoxes, boxes);

    // The second try uses the same open panel, which shows that a skip leaves it able to ask
    // again.
    ReadyPrimary();
    panel->WatchVideoForHealth();
    Frame();
    ASSERT_TRUE(Covering(Network::Gma, AdFormat::RewardedInterstitial));
    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    RunFor(1.0);
    EXPECT_FALSE(panel->waitingForVideo());
    EXPECT_GT(wallet->healthBoxes, boxes);
    // Two videos were shown but one was paid: the skipped one adds nothing to the count.
    EXPECT_EQ(panel->grantsPaid(), 1);
}

TEST_F(RewardedRequestTest, TheRewardKindIsTakenWhenTheVideoShows) {
    BootIntoMenu();
    Listen();
    ReadyPrimary();
    // This overload names a kind and an index instead of a requester, so the result is read from
    // grants.
    manager().ExecuteSequence_Rewarded(0, VideoRewardType::COINS, 3);
    Frame();
    ASSERT_TRUE(Covering(Network::Gma, AdFormat::RewardedInterstitial));
    ASSERT_FALSE(sdk->WatchAd("complete").has_value());
    // Another screen prepares its own reward during the 0.1 s wait.
    manager().SetRewardType(VideoRewardType::EXTRA_TIME);
    // No frame runs between the end of the video and these changes, so the reward is still
    // pending. Reading the manager's current values at payment would give EXTRA_TIME and 7 instead
    // of COINS and 3.
    manager().freeOneTimeWeaponIndex = 7;
    RunFor(1.0);
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0], std::make_pair(VideoRewardType::COINS, 3));
}

TEST_F(RewardedRequestTest, NoNetworkAbleToShowAnswersNotGrantedOnce) {
    // Neither network can fill, so ReadyPrimary is left out: its wait could not succeed.
    PrimaryNeverFills();
    config.Format(Network::UnityAds, AdFormat::Rewarded).fillRate = 0.0;
    BootIntoMenu();
    Answers requester;
    manager().ExecuteSequence_Rewarded(0, requester.For("Coins"));
    RunFor(12.0);
    // The whole sequence gives a single refusal, not one for each network that fails.
    ASSERT_EQ(requester.heard.size(), 1u);
    EXPECT_EQ(requester.heard[0], std::make_pair(std::string("Coins"), false));
}

}  // namespace
}  // namespace fo::test
