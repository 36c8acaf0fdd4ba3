#pragma once
// The enemy and task counts of levels 1 to 17 as the game's design sets them, written out
// independently of the game's own table so the tests can catch a wrong entry in it.

#include <array>

inline constexpr std::array<std::array<int, 2>, 17> kExpectedLevelTotals{{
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
