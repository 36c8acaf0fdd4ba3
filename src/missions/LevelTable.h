#pragma once
// The enemy and task counts of the gameplay scene's 17 levels. The layout sets them on the
// kill counter; the level content must place exactly TotalEnemies soldiers.

#include <array>
#include <optional>

struct LevelTotals {
    int TotalEnemies = 0;
    int TaskTotal = 0;
};

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 17;

inline constexpr std::array<LevelTotals, kLastLevel> kLevelTable{{
    {2, 0},
    {3, 0},
    {4, 0},
    {4, 0},
    {5, 0},
    {6, 0},
    {7, 0},
    {8, 0},
    {6, 1},
    {7, 1},
    {7, 1},
    {7, 1},
    {7, 2},
    {6, 1},
    {9, 2},
    {7, 2},
    {9, 2},
}};

// The totals of level L, or nothing outside 1 to 17.
inline std::optional<LevelTotals> LevelTotalsOf(int level) {
    if (level < kFirstLevel || level > kLastLevel) {
        return std::nullopt;
    }
    return kLevelTable[static_cast<std::size_t>(level - kFirstLevel)];
}
