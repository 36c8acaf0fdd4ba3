/*
 * Drives ShortOfFundsPanel through opening, closing and its rewarded video offers. The network
 * check, the ads and the no-network panel are replaced by callbacks that count or record calls. An
 * offer made online passes its purpose and an answer callback to the fake player; the test later
 * calls that answer with true or false and checks the wallet, the grant count and the status text.
 */
#include "shop/ShortOfFundsPanel.h"

#include "ShopFixture.h"
#include "platform/ui/Image.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shop_test {
namespace {

class ShortOfFundsTest : public ShopTest {
protected:
    fo::GameObject* view = Object("UnSufficientPanel");
    // On an object of its own, as in the scenes: the panel starts while it is hidden.
    ShortOfFundsPanel* panel = Object("UnSufficient_PanelShow")->AddComponent<ShortOfFundsPanel>();
    fo::Image* picture = Object("ItemImage")->AddComponent<fo::Image>();
    // Read through a callback at the time of the check, so a test can go offline after the panel
    // has started.
    bool online = true;
    int noNetworkShown = 0;
    int preloads = 0;
    int granted = 0;
    // Filled together by the fake player: asked[i] is the purpose of the video that answers[i]
    // will finish.
    std::vector<std::string> asked;
    std::vector<std::function<void(bool)>> answers;

    ShortOfFundsTest() {
        panel->thisPanel = view;
        panel->targetImage = picture;
        panel->statusLabel = Label("Status");
        panel->wallet = wallet;
        // The three amounts differ, so paying the wrong item or amount shows in the totals.
        panel->grants = RewardedGrants{250.0f, 2, 3};
        panel->internetAvailable = [this] { return online; };
        panel->showNoNetwork = [this] { ++noNetworkShown; };
        panel->requestRewardedAds = [this] { ++preloads; };
        // Keeps the answer instead of calling it, which holds the panel in its waiting state until
        // the test decides how the video ended.
        panel->playRewardedVideo = [this](const std::string& purpose,
                                          std::function<void(bool)> answer) {
            asked.push_back(purpose);
            answers.push_back(std::move(answer));
        };
        panel->onGranted = [this] { ++granted; };
        view->SetActive(false);
        // The callbacks must be set by now, because the panel asks for its first ads when it
        // starts.
        Frame();
    }

    std::string Status() const { return panel->statusLabel->text(); }
};

// The request comes from the constructor's frame; opening the panel is not needed.
TEST_F(ShortOfFundsTest, PreloadsARewardedVideoWhenItStarts) {
    EXPECT_EQ(preloads, 1);
}

TEST_F(ShortOfFundsTest, ThePictureFollowsTheItemAskedForNotAStaleFlag) {
    // A flag left from an opening that was never closed (flags survive restarts).
    store.SetInt("Gernades", 1);
    panel->Open(ShortItem::Coins);
    EXPECT_EQ(picture->spriteName(), "CoinsIcon");
    EXPECT_EQ(Stored("Coins"), 1);
    EXPECT_TRUE(view->activeSelf());
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.0);
    // Opened again without Close(), so the Coins and Gernades flags are still set, yet the item
    // passed decides the picture.
    panel->Open(ShortItem::Health);
    EXPECT_EQ(picture->spriteName(), "HealthBoxIcon");
}

// With no flag set the old picture stays. When several are set, Health wins over Gernades and
// Gernades over Coins: Coins with Gernades gives the grenade, and adding Health gives the health
// box.
TEST_F(ShortOfFundsTest, WithoutAnItemThePictureComesFromTheFlagsBeforeTheCall) {
    picture->SetSprite("Previous");
    panel->Open();
    EXPECT_EQ(picture->spriteName(), "Previous");
    store.SetInt("Coins", 1);
    store.SetInt("Gernades", 1);
    panel->Open();
    EXPECT_EQ(picture->spriteName(), "GrenadeIcon");
    store.SetInt("Health", 1);
    panel->Open();
    EXPECT_EQ(picture->spriteName(), "HealthBoxIcon");
}

TEST_F(ShortOfFundsTest, ClosingRestoresTimeAndClearsEveryFlag) {
    panel->Open(ShortItem::Grenades);
    // A second flag besides the one for the opened item, to show that Close() clears more than its
    // own.
    store.SetInt("Coins", 1);
    panel->Close();
    EXPECT_FALSE(view->activeSelf());
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 1.0);
    for (const char* flag : {"Coins", "Gernades", "Health"}) {
        EXPECT_EQ(Stored(flag), 0) << flag;
    }
}

// One offer, the flag it uses and the wallet's totals after it. The totals run on from case to
// case because the cases share a wallet: the health row still expects the 250 coins and 2 grenades
// paid earlier.
struct OfferCase {
    const char* name;
    std::function<void(ShortOfFundsPanel&)> offer;
    const char* flag;
    float coins;
    int grenades;
    int healthBoxes;
};

TEST_F(ShortOfFundsTest, EachOfferOnlineGrantsItsItemOnceItIsAnswered) {
    const OfferCase cases[] = {
        {"coins", [](ShortOfFundsPanel& p) { p.WatchVideoForCoins(); }, "Coins", 250.0f, 0, 0},
        {"grenades", [](ShortOfFundsPanel& p) { p.WatchVideoForGrenades(); }, "Gernades", 250.0f, 2,
         0},
        {"health", [](ShortOfFundsPanel& p) { p.WatchVideoForHealth(); }, "Health", 250.0f, 2, 3},
    };
    int grants = 0;
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened for coins whichever offer follows, so the grant has to come from the offer chosen
        // and not from the item the panel was opened with.
        panel->Open(ShortItem::Coins);
        c.offer(*panel);
        // Exactly one new video per offer; it also guards the back() calls below.
        ASSERT_EQ(asked.size(), static_cast<std::size_t>(grants + 1));
        EXPECT_EQ(asked.back(), c.flag);
        EXPECT_EQ(Stored(c.flag), 1);
        EXPECT_TRUE(panel->waitingForVideo());
        // Another offer's flags while the video plays do not change what it pays.
        store.SetInt("Coins", 1);
        // Payment happens inside this call: the wallet, grantsPaid() and onGranted move together,
        // and the waiting state ends.
        answers.back()(true);
        ++grants;
        EXPECT_FLOAT_EQ(wallet->balance, c.coins);
        EXPECT_EQ(wallet->grenades, c.grenades);
        EXPECT_EQ(wallet->healthBoxes, c.healthBoxes);
        EXPECT_EQ(panel->grantsPaid(), grants);
        EXPECT_EQ(granted, grants);
        EXPECT_FALSE(panel->waitingForVideo());
        panel->Close();
    }
    EXPECT_EQ(noNetworkShown, 0);
}

// Four offers give four no-network calls and no video request, so there is no answer that could
// pay later.
TEST_F(ShortOfFundsTest, EachOfferOfflineShowsTheNoNetworkPanelInstead) {
    online = false;
    panel->WatchVideoForCoins();
    panel->WatchVideoForGrenades();
    panel->WatchVideoForHealth();
    panel->WatchVideo();
    EXPECT_EQ(noNetworkShown, 4);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Status(), "No internet connection");
}

// The video is still requested, but even a true answer pays nothing, since the offer named no
// item.
TEST_F(ShortOfFundsTest, TheOfferWithoutAnItemGrantsNothing) {
    panel->WatchVideo();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(asked.front(), "");
    answers.front()(true);
    EXPECT_EQ(panel->grantsPaid(), 0);
    EXPECT_FLOAT_EQ(wallet->balance, 0.0f);
}

// A false answer leaves the wallet untouched and puts the reason in the status label.
TEST_F(ShortOfFundsTest, AVideoEndedWithoutItsRewardGrantsNothingAndSaysSo) {
    panel->WatchVideoForCoins();
    answers.front()(false);
    EXPECT_EQ(panel->grantsPaid(), 0);
    EXPECT_FLOAT_EQ(wallet->balance, 0.0f);
    EXPECT_EQ(Status(), "No reward: the video did not play to its end");
}

}  // namespace
}  // namespace shop_test
