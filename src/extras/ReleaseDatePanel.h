#pragma once
// An ad panel that appears only from the game's release date on: at start the panel is shown
// when local midnight of Year-Month-Day has come, and hidden otherwise. The check runs once.
// A date that is not on the calendar keeps the panel hidden, with an error.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class ReleaseDatePanel : public fo::Component {
public:
    using LocalTime = std::chrono::system_clock::time_point;
    // Reads the device's local date and time.
    using LocalClock = std::function<LocalTime()>;

    int Day = 1;
    int Month = 1;
    int Year = 2024;
    LocalTime releaseDate{};  // local midnight of Year-Month-Day, built at start
    fo::Ref<fo::GameObject> AdsPanl;

    // The wall clock by default; tests set dates.
    void SetLocalClock(LocalClock clock) { localClock_ = std::move(clock); }

    // Shows AdsPanl when the release date has come and hides it otherwise; whether it has.
    bool ShowAdsForTimeCheck();

    std::string TypeName() const override { return "ReleaseDatePanel"; }

protected:
    void Start() override;

private:
    bool BuildReleaseDate();
    std::chrono::system_clock::time_point Now() const;

    LocalClock localClock_;  // none: the run's local clock service, else the device's
    bool releaseDateValid_ = false;
};

// Local midnight at the start of Year-Month-Day, or nullopt for a date not on the calendar.
std::optional<std::chrono::system_clock::time_point> LocalMidnight(int year, int month, int day);
