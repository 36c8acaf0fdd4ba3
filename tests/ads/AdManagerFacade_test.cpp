// The ad manager's banner calls, the release-date gate, the call record automation reads,
// native ads and teardown.

#include "scenes/StartupSceneFixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace fo::test {
namespace {

using Strings = std::vector<std::string>;

// Builds a local wall-clock time from calendar fields. std::tm counts years from 1900 and months
// from 0, so 2030, 1, 1 is stored as tm_year 130 and tm_mon 0.
AdManager::LocalTime LocalAt(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date; a fixed
    // 0 would move summer times by an hour.
    local.tm_isdst = -1;
    // mktime reads the fields in the machine's own time zone, so the instant differs between
    // machines while the local date and hour stay as written.
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

using AdManagerFacadeTest = AdsInMenuFixture;

// The release date is given day first, while LocalAt takes the year first: 1, 6, 2024 in a row
// means 1 June 2024.
struct GateCase {
    const char* name;
    int day, month, year;
    AdManager::LocalTime now;
    bool shown;
};

class ReleaseDateGateTest : public AdsInMenuFixture,
                            public ::testing::WithParamInterface<GateCase> {};

// Only the rectangle obeys the release date; slot banners go on regardless.
TEST_P(ReleaseDateGateTest, RectangleFollowsTheReleaseDate) {
    // The release date goes into the content before the boot, so start-up already sees it; the
    // clock is replaced afterwards, before the gate is first asked.
    const GateCase& c = GetParam();
    content.Day = c.day;
    content.Month = c.month;
    content.Year = c.year;
    BootIntoMenu();
    localClock.SetSource([now = c.now] { return now; });

    EXPECT_EQ(manager().ShowAdsForTimeCheck(), c.shown);
    manager().ShowAdmobBannerRectangle();
    EXPECT_EQ(manager().isShowingBannerRect, c.shown);
    // Forced to true so that the hide has something to clear whatever the show did. An open gate
    // lets the hide reset it to false; a closed one leaves it true, hence the negated expectation.
    manager().isShowingBannerRect = true;
    manager().HideAdmobBannerRectangle();
    EXPECT_EQ(manager().isShowingBannerRect, !c.shown) << "hide is gated as well";

    manager().ShowBanner();
    manager().ShowBanner02();
    EXPECT_TRUE(manager().isShowingBanner);
    EXPECT_TRUE(manager().isShowingBanner02);
}

// The first two rows pin the boundary: one second before midnight is closed, midnight itself is
// open. The impossible dates run against a clock in 2099, so only their rejection can keep the
// gate closed: 30 February 2025 rolled over to 2 March would open it.
INSTANTIATE_TEST_SUITE_P(
    Dates, ReleaseDateGateTest,
    ::testing::Values(GateCase{"DayBefore", 1, 1, 2030, LocalAt(2029, 12, 31, 23, 59, 59), false},
                      GateCase{"AtMidnight", 1, 1, 2030, LocalAt(2030, 1, 1), true},
                      GateCase{"LongAfter", 1, 6, 2024, LocalAt(2026, 12, 23, 10), true},
                      GateCase{"LeapDay", 29, 2, 2028, LocalAt(2028, 2, 29, 0, 0, 1), true},
                      GateCase{"NotADay", 30, 2, 2025, LocalAt(2099, 1, 1), false},
                      GateCase{"NotAMonth", 1, 13, 2025, LocalAt(2099, 1, 1), false},
                      GateCase{"DayZero", 0, 5, 2025, LocalAt(2099, 1, 1), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerFacadeTest, AnInvalidReleaseDateIsLoggedAsAnError) {
    // April has 30 days, so day 31 is invalid. The year is left alone, and the 2024 in the
    // expected message is the content's own starting value.
    content.Day = 31;
    content.Month = 4;
    BootIntoMenu();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "release date 2024-4-31"));
}

TEST_F(AdManagerFacadeTest, CallRecordListsTheGamesCallsSinceTheLastRead) {
    BootIntoMenu();
    manager().TakeCallRecord();  // whatever the start-up made
    manager().ShowBanner02();
    manager().ShowBanner();
    manager().RequestInterstitial();
    manager().HideAdmobBannerRectangle();
    // Callbacks of the handlers into the manager are not the game's calls.
    manager().ShowBannerUnity(false);
    manager().HideBannersForAppOpen();
    manager().PositionBannerSimpleInteger();
    EXPECT_EQ(
        manager().TakeCallRecord(),
        (Strings{"ShowBanner02", "ShowBanner", "RequestInterstitial", "HideAdmobBannerRectangle"}));
    // Taking the record also empties it, so a second read straight after returns nothing.
    EXPECT_TRUE(manager().TakeCallRecord().empty());

    manager().IsRewardedReady();
    manager().ExecuteSequence_Rewarded(0);
    manager().ExecuteSequence_Interstitial(0);
    manager().RequestInterstitialDelayed(2.0f);
    EXPECT_EQ(manager().TakeCallRecord(),
              (Strings{"IsRewardedReady", "ExecuteSequence_Rewarded",
                       "ExecuteSequence_Interstitial", "RequestInterstitialDelayed"}));
    // Three seconds outlast the two-second delay, so the request has fired by the time the record
    // is read. A direct RequestInterstitial is recorded, as above, but the timer's is not.
    RunFor(3.0);
    EXPECT_TRUE(manager().TakeCallRecord().empty()) << "the delayed request is not a new call";
}

TEST_F(AdManagerFacadeTest, WishFlagsFollowShowAndHideButNotTheAppOpenHide) {
    BootIntoMenu();
    // The rectangle's show is gated by the release date, so the clock is set late enough for its
    // flag to be raised.
    localClock.SetSource([] { return LocalAt(2030, 1, 1); });
    manager().ShowBanner();
    manager().ShowBanner02();
    manager().ShowAdmobBannerRectangle();
    // The flags hold what the game asked for, not what is on screen; clearing them here would lose
    // which banners to bring back after the app-open ad.
    manager().HideBannersForAppOpen();
    EXPECT_TRUE(manager().isShowingBanner);
    EXPECT_TRUE(manager().isShowingBanner02);
    EXPECT_TRUE(manager().isShowingBannerRect);
    manager().HideBanner();
    manager().HideBanner02();
    EXPECT_FALSE(manager().isShowingBanner);
    EXPECT_FALSE(manager().isShowingBanner02);
}

struct CodeCase {
    BannersPosition position;
    int code;
};

class PositionCodeTest : public AdsInMenuFixture, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(PositionCodeTest, EachSlotMapsItsPositionAndStoresTheCode) {
    BootIntoMenu();
    settings().bannerSimplePosition = GetParam().position;
    settings().bannerSimplePosition02 = GetParam().position;
    settings().bannerRectPosition = GetParam().position;
    EXPECT_EQ(manager().PositionBannerSimpleInteger(), GetParam().code);
    EXPECT_EQ(manager().PositionBannerSimpleInteger02(), GetParam().code);
    EXPECT_EQ(manager().lastPositionCode02, GetParam().code);
    // Zero is none of the codes 1 to 6, so a value left by an earlier call cannot pass for the one
    // the rectangle must store.
    manager().lastPositionCode = 0;
    EXPECT_EQ(manager().PositionBannerRectInteger(), GetParam().code);
    EXPECT_EQ(manager().lastPositionCode, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Positions, PositionCodeTest,
                         ::testing::Values(CodeCase{BannersPosition::Bottom, 1},
                                           CodeCase{BannersPosition::Top, 2},
                                           CodeCase{BannersPosition::BottomLeft, 3},
                                           CodeCase{BannersPosition::BottomRight, 4},
                                           CodeCase{BannersPosition::TopLeft, 5},
                                           CodeCase{BannersPosition::TopRight, 6}));

TEST_F(AdManagerFacadeTest, APositionOutsideTheEnumerationReturnsTheCodeStoredLast) {
    BootIntoMenu();
    settings().bannerSimplePosition02 = BannersPosition::TopRight;
    // Puts a known code in store first; the 6 returned for the invalid position below can then
    // only be the remembered one.
    ASSERT_EQ(manager().PositionBannerSimpleInteger02(), 6);
    settings().bannerSimplePosition02 = static_cast<BannersPosition>(-1);
    EXPECT_EQ(manager().PositionBannerSimpleInteger02(), 6);
}

// Game time: a paused game requests nothing until it runs again.
TEST_F(AdManagerFacadeTest, DelayedInterstitialRequestWaitsInGameTime) {
    BootIntoMenu();
    engine->SetTimeScale(0.0);
    manager().RequestInterstitialDelayed(2.0f);
    RunFor(5.0);
    EXPECT_TRUE(manager().IsInvoking("RequestInterstitial"));
    engine->SetTimeScale(1.0);
    // The five paused seconds counted for nothing, so the full two seconds are still due; this
    // stops one step short of them, and the next run crosses the mark with a step to spare.
    RunFor(2.0 - kStep);
    EXPECT_TRUE(manager().IsInvoking("RequestInterstitial"));
    RunFor(2 * kStep);
    EXPECT_FALSE(manager().IsInvoking("RequestInterstitial"));
}

TEST_F(AdManagerFacadeTest, NativePanelShowsOnlyOnceItsAdHasLoaded) {
    BootIntoMenu();
    GameObject& small = *manager().NativeAd(AdManager::NativeSize::Small).panel;
    EXPECT_TRUE(manager().NativeAdCanvas->activeSelf());
    EXPECT_FALSE(small.activeSelf());

    manager().ShowNativeAdvance_Small();
    EXPECT_FALSE(small.activeSelf()) << "the first call only requests";
    // The load is asynchronous, and the panel opens only on a show call made after it finishes, so
    // the test waits here before asking again.
    ASSERT_TRUE(
        RunUntilTrue([&] { return manager().NativeAd(AdManager::NativeSize::Small).loaded; }));
    EXPECT_TRUE(log.Contains("Native ad loaded."));
    EXPECT_NE(manager().NativeAd(AdManager::NativeSize::Small).ad, nullptr);
    // Each size keeps its own load state: requesting the small ad leaves the medium one unloaded.
    EXPECT_FALSE(manager().NativeAd(AdManager::NativeSize::Med).loaded);

    manager().ShowNativeAdvance_Small();
    EXPECT_TRUE(small.activeSelf());
    manager().HideNativeAdvance_Small();
    EXPECT_FALSE(small.activeSelf());
}

TEST_F(AdManagerFacadeTest, DisablingHidesThePrimaryBanners) {
    BootIntoMenu();
    manager().ShowBanner();
    // Waits until the banner is really up; otherwise the check after disabling would pass without
    // anything having been hidden.
    ASSERT_TRUE(RunUntilTrue([&] { return manager().IsBannerShowing(BannerSlot::Slot1); }));
    manager().SetEnabled(false);
    EXPECT_FALSE(manager().IsBannerShowing(BannerSlot::Slot1));
    EXPECT_TRUE(manager().isShowingBanner) << "the wish stays";
}

TEST_F(AdManagerFacadeTest, StartUpKeepsTheScreenAwakeAndHidesTheOverlay) {
    BootIntoMenu();
    EXPECT_TRUE(app.KeepScreenAwake());
    EXPECT_FALSE(manager().adLoadingCanvas->activeSelf());
    EXPECT_FALSE(manager().closeButton->activeSelf());
    // With this SDK setting on, ad callbacks arrive on the main thread, where engine objects may
    // be touched.
    EXPECT_TRUE(sdk->Gma().RaiseAdEventsOnMainThread());
    EXPECT_TRUE(sdk->Gma().IOSAppPauseOnBackground());
}

TEST(BannerSlotNames, ParseTheAutomationNames) {
    EXPECT_EQ(ParseBannerSlot("slot1"), BannerSlot::Slot1);
    EXPECT_EQ(ParseBannerSlot("slot2"), BannerSlot::Slot2);
    EXPECT_EQ(ParseBannerSlot("rect"), BannerSlot::Rect);
    EXPECT_EQ(ParseBannerSlot("unity"), BannerSlot::Unity);
    // An unknown name gives an empty optional instead of falling back to some slot, so callers
    // have to handle it.
    EXPECT_EQ(ParseBannerSlot("slot3"), std::nullopt);
}

}  // namespace
}  // namespace fo::test
