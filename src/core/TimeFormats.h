#pragma once
// The two clock texts of the level screen.

#include <string>

// Elapsed play time as "MM:SS": the seconds become a duration rounded to the nearest
// millisecond, of which the minutes (0 to 59; whole hours are dropped) and the seconds are
// shown with two digits each. 187.4 s -> "03:07", 3725 s -> "02:05", 59.9 s -> "00:59".
std::string FormatElapsed(double seconds);

// The mission countdown's "M:SS": minutes as a whole number, seconds rounded to the nearest
// whole number (halves away from zero) with at least two digits. (0, 59) -> "0:59".
std::string FormatCountdown(float minutes, float seconds);
