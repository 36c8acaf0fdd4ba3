#pragma once
// Arithmetic on stored ints that stays defined whatever a save holds. A damaged or hand-edited
// save can hold any 32-bit value ("TotalSpinTurns" near INT_MAX, "LevelNumber" = INT_MIN), and
// the game adds to and subtracts from these values: reads clamp to the range a key can mean,
// and additions saturate at the int limits instead of overflowing.

#include <climits>
#include <string_view>

namespace fo {
class KeyValueStore;
}

namespace saved_ints {

// The largest level number any reader takes: far above the campaign, far from overflow.
inline constexpr int kMaxLevelNumber = 1'000'000;

// a + b, held at INT_MIN or INT_MAX when the exact sum lies beyond them.
int SaturatingAdd(int a, int b);

// The stored int under `key`, held within [low, high] (a value outside is logged once per
// read as a damaged save).
int ReadClamped(const fo::KeyValueStore& store, std::string_view key, int low, int high,
                int fallback = 0);

// "LevelNumber" within -kMaxLevelNumber to kMaxLevelNumber: numbers outside 1 to the last level
// are levels no content covers, which every reader already refuses with a log line; held there,
// the arithmetic around them (level - 1, level + 1) stays defined.
int ReadLevelNumber(const fo::KeyValueStore& store);

}  // namespace saved_ints
