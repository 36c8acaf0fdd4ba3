#include "platform/packages/DailyRewards.h"

#include "platform/app/LocalClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <ctime>

namespace fo::packages {

static_assert(std::chrono::sys_days{std::chrono::year{9999} / 12 / 31}.time_since_epoch().count() ==
              DailyRewards::kLatestDate);

LocalDate TodayLocal() {
    return LocalDateOf(std::chrono::system_clock::now());
}

LocalDate LocalDateOf(std::chrono::system_clock::time_point when) {
    const std::time_t now = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&now, &local);
    return LocalDate{std::chrono::year{local.tm_year + 1900},
                     std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

KeyValueStore* DailyRewards::Store() const {
    return engine().services().Get<KeyValueStore>();
}

int DailyRewards::Today() const {
    // The run's local clock, when there is one, so a replay sees its recording's day.
    const auto* clock = engine().services().Get<LocalClock>();
    const LocalDate today = date_ ? date_() : clock ? LocalDateOf(clock->Now()) : TodayLocal();
    return static_cast<int>(std::chrono::sys_days{today}.time_since_epoch().count());
}

bool DailyRewards::HasClaimed() const {
    const KeyValueStore* store = Store();
    return store && store->HasKey(kDailyRewardLastClaimKey);
}

// A damaged save may hold any date; held within the calendar's range, the day arithmetic
// below cannot overflow.
int DailyRewards::LastClaim() const {
    const int stored = Store()->GetInt(kDailyRewardLastClaimKey, 0);
    const int held = std::clamp(stored, 0, kLatestDate);
    if (held != stored) {
        Log::Warningf("DailyRewards: saved \"{}\" = {} is no date; read as {}",
                      kDailyRewardLastClaimKey, stored, held);
    }
    return held;
}

bool DailyRewards::ClaimedToday() const {
    return HasClaimed() && Today() <= LastClaim();
}

bool DailyRewards::CanClaim() const {
    return Store() && !ClaimedToday();
}

int DailyRewards::NextDay() const {
    if (!HasClaimed()) {
        return 0;
    }
    const int stored = Store()->GetInt(kDailyRewardDayKey, 0);
    const int day = (stored >= 0 && stored < kDays) ? stored : 0;
    const bool missed = Today() - LastClaim() > 1;
    return (missed && resetWhenMissed) ? 0 : day;
}

bool DailyRewards::Claim() {
    KeyValueStore* store = Store();
    if (!store) {
        Log::Error("DailyRewards: no store service; nothing claimed");
        return false;
    }
    if (!sink_) {
        Log::Error("DailyRewards: no coin sink bound; nothing claimed");
        return false;
    }
    if (ClaimedToday()) {
        Log::Info("DailyRewards: today's reward was claimed already");
        return false;
    }
    const int day = NextDay();
    const float coins = prizes[static_cast<std::size_t>(day)];
    // The claim and the coins the sink saves are one commit: a kill leaves the day unclaimed
    // and unpaid, or claimed and paid; never claimed and unpaid, never paid twice.
    store->Transaction([&] {
        store->SetInt(kDailyRewardLastClaimKey, Today());
        store->SetInt(kDailyRewardDayKey, (day + 1) % kDays);
        sink_(coins);
    });
    Log::Infof("DailyRewards: day {} claimed, {} coins", day + 1, coins);
    onClaimed.Invoke(day, coins);
    return true;
}

}  // namespace fo::packages
