/*
 * Pins down when a panel appears relative to a local calendar date, with a fixed clock standing in
 * for the device's. ShownAt builds a holder and a panel, gives the check its date and clock, and
 * runs one frame in which the check decides the panel's state. The date, panel and clock have to
 * be set before that frame, because the decision is made at start and not repeated later.
 */
#include "extras/ReleaseDatePanel.h"

#include "ExtrasFixture.h"

#include <ctime>

namespace extras::test {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Today's local date at `hour`:00, as the device's clock would read it.
std::chrono::system_clock::time_point LocalAt(int year, int month, int day, int hour) {
    // The result of LocalMidnight is dereferenced unchecked, so pass only dates that exist on the
    // calendar.
    return *LocalMidnight(year, month, day) + hours(hour);
}

class ReleaseDatePanelTest : public ExtrasTest {
protected:
    // The panel with a release date, checked at start on a clock reading `now`.
    bool ShownAt(int year, int month, int day, std::chrono::system_clock::time_point now) {
        fo::GameObject* holder = engine.CreateObject("TimeLimitAds", &canvas->gameObject());
        fo::GameObject* panel = engine.CreateObject("AdsPanl", holder);
        panel->SetActive(!initiallyShown);
        auto* check = holder->AddComponent<ReleaseDatePanel>();
        check->Year = year;
        check->Month = month;
        check->Day = day;
        check->AdsPanl = panel;
        // Captured by value: each reading of this clock gives the same instant.
        check->SetLocalClock([now] { return now; });
        Frames(1);
        return panel->activeSelf();
    }
    bool initiallyShown = false;
};

TEST_F(ReleaseDatePanelTest, HiddenBeforeTheReleaseDate) {
    initiallyShown = true;
    EXPECT_FALSE(ShownAt(2026, 3, 11, LocalAt(2026, 3, 10, 23)));  // tomorrow
    // December 31 has the larger month and day but the smaller year, so the date has to be
    // compared as a whole, not field by field.
    EXPECT_FALSE(ShownAt(2027, 1, 1, LocalAt(2026, 12, 31, 12)));
}

TEST_F(ReleaseDatePanelTest, ShownFromMidnightOfTheReleaseDate) {
    EXPECT_TRUE(ShownAt(2026, 3, 10, LocalAt(2026, 3, 10, 9)));  // today
    EXPECT_TRUE(ShownAt(2026, 3, 10, *LocalMidnight(2026, 3, 10)));
    // One second before midnight is still March 9, while midnight itself already counts as the
    // release date.
    EXPECT_FALSE(ShownAt(2026, 3, 10, *LocalMidnight(2026, 3, 10) - seconds(1)));
    EXPECT_TRUE(ShownAt(2020, 2, 29, LocalAt(2026, 3, 10, 9)));  // long past
}

TEST_F(ReleaseDatePanelTest, ADateNotOnTheCalendarKeepsThePanelHidden) {
    initiallyShown = true;
    // Each clock here lies after the date a rollover would give (February 30 would become March
    // 2), so a check that normalised the date would show the panel.
    EXPECT_FALSE(ShownAt(2026, 2, 30, LocalAt(2026, 6, 1, 12)));
    EXPECT_FALSE(ShownAt(2026, 13, 1, LocalAt(2027, 6, 1, 12)));
    EXPECT_FALSE(ShownAt(2026, 0, 0, LocalAt(2027, 6, 1, 12)));
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "2026-2-30 (Year-Month-Day) is not a calendar"));
}

TEST_F(ReleaseDatePanelTest, TheCheckRunsOnceAtStart) {
    auto now = LocalAt(2026, 3, 10, 23);
    fo::GameObject* panel = engine.CreateObject("AdsPanl", &canvas->gameObject());
    auto* check = engine.CreateObject("TimeLimitAds")->AddComponent<ReleaseDatePanel>();
    check->Year = 2026;
    check->Month = 3;
    check->Day = 11;
    check->AdsPanl = panel;
    // Captured by reference, so the later change of now moves the check's clock from 23:00 to
    // 01:00 on the release date.
    check->SetLocalClock([&now] { return now; });
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    now += hours(2);
    Frames(10);
    EXPECT_FALSE(panel->activeSelf()) << "midnight passing during the scene changes nothing";
}

TEST_F(ReleaseDatePanelTest, AMissingPanelIsLogged) {
    // AdsPanl and the date are left unset: the date check still answers, and only the missing
    // panel is reported.
    auto* check = engine.CreateObject("TimeLimitAds")->AddComponent<ReleaseDatePanel>();
    Frames(1);
    EXPECT_TRUE(check->ShowAdsForTimeCheck()) << "the default date has long come";
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no AdsPanl"));
}

}  // namespace
}  // namespace extras::test
