#include "core/TimeFormats.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace {

// At least `digits` digits, the sign in front of them: -5 with 2 digits is "-05".
std::string Padded(long long value, int digits) {
    const std::string magnitude = fmt::format("{:0{}}", std::llabs(value), digits);
    return value < 0 ? "-" + magnitude : magnitude;
}

}  // namespace

std::string FormatElapsed(double seconds) {
    // A duration keeps whole milliseconds: 59.9996 s is already a minute.
    const long long milliseconds = std::llround(seconds * 1000.0);
    const long long wholeSeconds = milliseconds / 1000;
    const long long minutesPart = (wholeSeconds / 60) % 60;
    const long long secondsPart = wholeSeconds % 60;
    return Padded(minutesPart, 2) + ":" + Padded(secondsPart, 2);
}

std::string FormatCountdown(float minutes, float seconds) {
    return Padded(std::llround(minutes), 1) + ":" + Padded(std::llround(seconds), 2);
}
