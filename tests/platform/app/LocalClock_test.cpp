// The local clock: the wall clock at its making, run on by the engine's clock, or a pinned
// source.

#include "platform/app/LocalClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace fo {
namespace {

using namespace std::chrono_literals;

TEST(LocalClockTest, RunsWithTheEngineClockFromTheWallClockAtItsMaking) {
    DeterministicClock engineClock;
    engineClock.Advance(100.0);  // made mid-run: only what passes from now on counts
    const auto before = std::chrono::system_clock::now();
    LocalClock local(engineClock);
    const auto after = std::chrono::system_clock::now();
    const auto start = local.Now();
    EXPECT_GE(start, before);
    EXPECT_LE(start, after);

    engineClock.Advance(3600.0);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(local.Now() - start), 3600s);
    EXPECT_EQ(local.Now(), local.Now()) << "a stopped engine clock stops the local clock";
}

TEST(LocalClockTest, APinnedSourceWinsUntilItIsCleared) {
    DeterministicClock engineClock;
    LocalClock local(engineClock);
    const auto running = local.Now();
    const LocalClock::TimePoint pinned{std::chrono::hours(24 * 365 * 60)};
    local.SetSource([pinned] { return pinned; });
    engineClock.Advance(10.0);
    EXPECT_EQ(local.Now(), pinned);
    local.SetSource(nullptr);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(local.Now() - running), 10s);
}

}  // namespace
}  // namespace fo
