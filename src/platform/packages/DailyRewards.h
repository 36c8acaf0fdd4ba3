#pragma once
// The daily-rewards calendar: seven days of coin prizes, one claim per calendar day by the
// device's local date. Claiming on consecutive days walks through the seven days and starts
// over after the seventh; missing a day starts over at day 1 (unless resetWhenMissed is off).
// A date earlier than the last claim (the clock was turned back) claims nothing until the
// date passes the last claim again.
//
// Coins are paid through the sink the game binds (the wallet's PurchasCoins). Progress is
// kept in the store service under the package's own keys: "DailyReward_Day" (the day the
// next claim pays, 0-based) and "DailyReward_LastClaim" (the local date of the last claim, as
// days since 1970-01-01; absent before the first claim).

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

#include <array>
#include <chrono>
#include <functional>

namespace fo {
class KeyValueStore;
}

namespace fo::packages {

using LocalDate = std::chrono::year_month_day;
using DateSource = std::function<LocalDate()>;
using CoinSink = std::function<void(float)>;

// Today by the device's local time zone.
LocalDate TodayLocal();
// The local calendar date at a moment.
LocalDate LocalDateOf(std::chrono::system_clock::time_point when);

inline constexpr const char* kDailyRewardDayKey = "DailyReward_Day";
inline constexpr const char* kDailyRewardLastClaimKey = "DailyReward_LastClaim";

class DailyRewards : public Component {
public:
    static constexpr int kDays = 7;
    // 9999-12-31 as days since 1970-01-01: the latest last claim a save is read as.
    static constexpr int kLatestDate = 2932896;

    std::array<float, kDays> prizes{100, 200, 300, 400, 500, 750, 1000};
    bool resetWhenMissed = true;

    void SetDateSource(DateSource source) { date_ = std::move(source); }
    void SetCoinSink(CoinSink sink) { sink_ = std::move(sink); }

    // The day (0..6) the next claim pays, as of today.
    int NextDay() const;
    bool CanClaim() const;
    bool ClaimedToday() const;
    // Pays today's prize through the sink and moves the calendar on. False (nothing paid)
    // when today was claimed already, or with no store or no sink (logged).
    bool Claim();

    // The day claimed and the coins paid.
    Event<int, float> onClaimed;

    std::string TypeName() const override { return "DailyRewards"; }

private:
    int Today() const;
    bool HasClaimed() const;
    int LastClaim() const;
    KeyValueStore* Store() const;

    DateSource date_;  // none: the run's LocalClock, else the device's date
    CoinSink sink_;
};

}  // namespace fo::packages
