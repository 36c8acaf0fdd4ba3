// The two clock texts of the level screen: the elapsed time and the mission countdown.

#include "core/TimeFormats.h"

#include <gtest/gtest.h>

namespace {

TEST(ElapsedFormatTest, MinutesAndSecondsOfTheDurationWithTwoDigits) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "00:00"},     {7.0, "00:07"},     {59.9, "00:59"},  // seconds are not rounded up
        {59.9994, "00:59"}, {59.9996, "01:00"},                   // but milliseconds are
        {60.0, "01:00"},    {187.4, "03:07"},   {3599.0, "59:59"},
        {3600.0, "00:00"},  {3725.0, "02:05"},  // whole hours are dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatElapsed(c.seconds), c.text) << c.seconds;
    }
}

TEST(CountdownFormatTest, MinutesWholeAndSecondsRoundedToTwoDigits) {
    struct Case {
        float minutes;
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 59, "0:59"}, {0, 58.4f, "0:58"}, {0, 58.5f, "0:59"},
        {0, 9, "0:09"},  {0, 9.5f, "0:10"},  {0, 0.49f, "0:00"},
        {0, 0, "0:00"},  {1, 5.5f, "1:06"},  {12, 3, "12:03"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatCountdown(c.minutes, c.seconds), c.text) << c.minutes << " " << c.seconds;
    }
}

}  // namespace
