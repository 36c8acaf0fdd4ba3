/*
 * Checks the daily reward calendar and its panel against a settable date, with coin payments
 * caught in a list instead of a real balance. A claim reads the day from the date source, compares
 * it with the last claim kept in the store, and pays through the coin sink. The tests therefore
 * move the date between claims and look at the amounts paid, the stored keys or the buttons. The
 * last test sets no date source and lets the run's local clock decide the day.
 */
#include "platform/packages/DailyRewards.h"
#include "platform/app/LocalClock.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/DailyRewardPanel.h"
#include "platform/packages/PackagesFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"

#include <gmock/gmock.h>

#include <climits>
#include <vector>

namespace fo::packages::test {
namespace {

using namespace std::chrono;

class DailyRewardsTest : public PackagesTest {
protected:
    sys_days today = sys_days{2026y / December / 20};
    std::vector<float> paid;
    // These three initialise in declaration order, each from the one before, so they must stay in
    // this order.
    Canvas* canvas = CreateCanvas(engine, "Menu");
    DailyRewardPanel* panel = CreateDailyRewardPanel(canvas->gameObject());
    DailyRewards* rewards = panel->rewards.Get();

    // Both callbacks capture this fixture, so a later change to today is seen by the next claim
    // without setting the source again.
    DailyRewardsTest() {
        rewards->SetDateSource([this] { return year_month_day{today}; });
        rewards->SetCoinSink([this](float coins) { paid.push_back(coins); });
    }
    // A negative count turns the date back. The parameter hides the chrono type of the same name,
    // hence the alias below.
    void NextDay(int days = 1) { today += days_{days}; }
    using days_ = std::chrono::days;
};

// Nine claims on nine dates run past the seventh amount, so the last two show the wrap back to 100
// and 200.
TEST_F(DailyRewardsTest, OneClaimPerLocalDayWalkingTheSevenDays) {
    for (int day = 0; day < 9; ++day) {
        EXPECT_TRUE(rewards->Claim()) << day;
        EXPECT_FALSE(rewards->Claim()) << day;  // same date: refused, nothing paid
        NextDay();
    }
    EXPECT_THAT(paid, ::testing::ElementsAre(100, 200, 300, 400, 500, 750, 1000, 100, 200));
}

// Claims on the 20th and 21st leave index 2 next. Moving to the 23rd skips the 22nd, so the index
// reads 0 with the reset on and 2 with it off, which pays 300.
TEST_F(DailyRewardsTest, MissingADayStartsOverUnlessTurnedOff) {
    rewards->Claim();
    NextDay();
    rewards->Claim();
    NextDay(2);
    EXPECT_EQ(rewards->NextDay(), 0);
    rewards->resetWhenMissed = false;
    EXPECT_EQ(rewards->NextDay(), 2);
    rewards->Claim();
    EXPECT_THAT(paid, ::testing::ElementsAre(100, 200, 300));
}

TEST_F(DailyRewardsTest, TurningTheClockBackClaimsNothing) {
    rewards->Claim();
    NextDay(-3);
    EXPECT_FALSE(rewards->CanClaim());
    EXPECT_FALSE(rewards->Claim());
    // From the 17th to the 21st, the day after the claim on the 20th: the run continues with 200,
    // so the refused attempt did not disturb the stored progress.
    NextDay(4);
    EXPECT_TRUE(rewards->Claim());
    EXPECT_THAT(paid, ::testing::ElementsAre(100, 200));
}

TEST_F(DailyRewardsTest, KeepsItsProgressUnderItsOwnKeys) {
    rewards->Claim();
    ASSERT_FALSE(store.Entries().empty());
    for (const StoreEntry& entry : store.Entries()) {
        EXPECT_THAT(entry.key, ::testing::StartsWith("DailyReward_"));
    }
    // The day key holds the index of the next reward, and the last claim is a count of days since
    // 1970-01-01, here 20807.
    EXPECT_EQ(store.GetInt(kDailyRewardDayKey), 1);
    EXPECT_EQ(store.GetInt(kDailyRewardLastClaimKey),
              static_cast<int>(today.time_since_epoch().count()));

    // A new calendar (the next run of the menu scene) goes on from the stored day.
    auto* again = engine.CreateObject("Again")->AddComponent<DailyRewards>();
    again->SetDateSource([this] { return year_month_day{today + days_{1}}; });
    again->SetCoinSink([this](float coins) { paid.push_back(coins); });
    EXPECT_TRUE(again->Claim());
    EXPECT_THAT(paid, ::testing::ElementsAre(100, 200));
}

// The claim and the payment the sink saves are one commit: a kill cannot mark the day claimed
// without paying it.
TEST_F(DailyRewardsTest, AClaimAndItsPaymentAreOneCommit) {
    // Replaces the fixture's sink with one that writes to the same store, so a separate commit for
    // the payment would show in the count below.
    rewards->SetCoinSink([this](float coins) {
        store.SetFloat("TotalScore", store.GetFloat("TotalScore") + coins);
        EXPECT_TRUE(store.InTransaction()) << "the payment joins the claim's transaction";
    });
    const int commits = store.Commits();
    EXPECT_TRUE(rewards->Claim());
    EXPECT_EQ(store.Commits(), commits + 1);
    EXPECT_EQ(store.GetFloat("TotalScore"), 100.0f);
    EXPECT_EQ(store.GetInt(kDailyRewardDayKey), 1);
}

// A damaged last-claim date at either int limit reads as a date within the calendar.
TEST_F(DailyRewardsTest, ALastClaimAtTheIntLimitsNeitherOverflowsNorPaysTwice) {
    store.SetInt(kDailyRewardLastClaimKey, INT_MAX);
    store.SetInt(kDailyRewardDayKey, 3);
    // The stored index survives a date in the future; only claiming is refused.
    EXPECT_EQ(rewards->NextDay(), 3);
    EXPECT_FALSE(rewards->CanClaim()) << "a claim dated after today: the clock went back";
    EXPECT_FALSE(rewards->Claim());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is no date"));

    store.SetInt(kDailyRewardLastClaimKey, INT_MIN);
    EXPECT_EQ(rewards->NextDay(), 0) << "read as 1970: days were missed";
    EXPECT_TRUE(rewards->Claim());
    // The refusal shows that the first claim replaced the damaged date with today's.
    EXPECT_FALSE(rewards->Claim());
    EXPECT_THAT(paid, ::testing::ElementsAre(100));
}

TEST_F(DailyRewardsTest, NoSinkOrStoreClaimsNothing) {
    rewards->SetCoinSink(nullptr);
    EXPECT_FALSE(rewards->Claim());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no coin sink"));
    // A refused claim must not leave a date behind, or the day would be lost unpaid.
    EXPECT_FALSE(store.HasKey(kDailyRewardLastClaimKey));
    engine.services().Provide<KeyValueStore>(nullptr);
    // With the sink back, the absent store is the only reason left to refuse.
    rewards->SetCoinSink([this](float coins) { paid.push_back(coins); });
    EXPECT_FALSE(rewards->Claim());
    EXPECT_TRUE(paid.empty());
}

TEST_F(DailyRewardsTest, PanelOffersOnlyTodaysDay) {
    auto interactable = [&] {
        std::vector<bool> on;
        for (auto& button : panel->dayButtons) {
            on.push_back(button->IsInteractable());
        }
        return on;
    };
    EXPECT_THAT(interactable(),
                ::testing::ElementsAre(true, false, false, false, false, false, false));
    // Pressing a later day's button is refused and pays nothing: the list below holds only the
    // first day's 100.
    EXPECT_FALSE(panel->dayButtons[1]->Press());
    EXPECT_TRUE(panel->dayButtons[0]->Press());
    EXPECT_THAT(paid, ::testing::ElementsAre(100));
    EXPECT_THAT(interactable(), ::testing::Each(false));
    EXPECT_EQ(panel->DayLabel(0), "Day 1\nClaimed");
    EXPECT_EQ(panel->DayLabel(1), "Day 2\n200 coins");

    NextDay();
    // Hidden first so that the next call is a real change to active.
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);  // showing the panel refreshes it
    EXPECT_TRUE(panel->dayButtons[1]->IsInteractable());
}

TEST_F(DailyRewardsTest, CloseHidesThePanel) {
    int closed = 0;
    panel->onClosed.AddListener([&] { ++closed; });
    EXPECT_TRUE(panel->closeButton->Press());
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace fo::packages::test

namespace fo::packages::test {
namespace {

// Without a date source of its own the day is the run's local clock's, which a replay starts
// where its recording started: the day moves with the engine's clock, not the device's.
TEST_F(PackagesTest, DailyRewardsTakeTheDayFromTheRunsLocalClock) {
    using namespace std::chrono;
    LocalClock local(clock);
    // Starting at noon keeps both claims well away from midnight.
    local.StartAt(sys_days{2030y / March / 5} + hours{12});
    engine.services().Provide<LocalClock>(&local);
    Canvas* canvas = CreateCanvas(engine, "Menu");
    DailyRewards* rewards = CreateDailyRewardPanel(canvas->gameObject())->rewards.Get();
    // Pays nowhere, but a claim without a sink would be refused.
    rewards->SetCoinSink([](float) {});
    ASSERT_TRUE(rewards->Claim());
    EXPECT_EQ(store.GetInt(kDailyRewardLastClaimKey),
              static_cast<int>(sys_days{LocalDateOf(local.Now())}.time_since_epoch().count()));
    EXPECT_FALSE(rewards->Claim());
    clock.Advance(24 * 3600.0);  // one day later on the run's clock
    EXPECT_TRUE(rewards->Claim());
    // The clock is a local of this test, so the service pointer is withdrawn before it goes out of
    // scope.
    engine.services().Provide<LocalClock>(nullptr);
}

}  // namespace
}  // namespace fo::packages::test
