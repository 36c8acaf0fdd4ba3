/*
 * Turns the Year, Month and Day fields into a point in time and switches the ad panel by comparing
 * that with the clock. Start builds the date first, because the check reads both releaseDate and
 * releaseDateValid_.
 */
#include "extras/ReleaseDatePanel.h"

#include "platform/app/LocalClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <ctime>

std::optional<std::chrono::system_clock::time_point> LocalMidnight(int year, int month, int day) {
    using namespace std::chrono;
    // The sign tests come first because the casts would turn a negative number into a large
    // unsigned one; ok() then rejects days such as 30 February.
    if (month < 1 || day < 1 ||
        !year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))}
             .ok()) {
        return std::nullopt;
    }
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 2024-3-1 becomes 124, 2, 1.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;  // midnight as the device's zone has it on that day
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return system_clock::from_time_t(when);
}

void ReleaseDatePanel::Start() {
    BuildReleaseDate();
    ShowAdsForTimeCheck();
}

bool ReleaseDatePanel::BuildReleaseDate() {
    auto midnight = LocalMidnight(Year, Month, Day);
    releaseDateValid_ = midnight.has_value();
    if (!releaseDateValid_) {
        fo::Log::Errorf(
            "ReleaseDatePanel: release date {}-{}-{} (Year-Month-Day) is not a calendar date; "
            "the panel stays hidden",
            Year, Month, Day);
        return false;
    }
    releaseDate = *midnight;
    return true;
}

std::chrono::system_clock::time_point ReleaseDatePanel::Now() const {
    if (const auto* clock = engine().services().Get<fo::LocalClock>()) {
        return clock->Now();
    }
    return std::chrono::system_clock::now();
}

bool ReleaseDatePanel::ShowAdsForTimeCheck() {
    // An invalid date hides the panel without reading a clock. A set localClock_ goes before
    // Now(), and the exact moment of midnight already counts as released.
    const bool show = releaseDateValid_ && releaseDate <= (localClock_ ? localClock_() : Now());
    if (fo::GameObject* panel = AdsPanl.Get()) {
        panel->SetActive(show);
    } else {
        fo::Log::Error("ReleaseDatePanel: no AdsPanl is set; nothing to show or hide");
    }
    return show;
}
