/*
 * Keeps sums and reads of saved ints within set limits, so that callers can do arithmetic on them
 * without overflow.
 */
#include "core/SavedInts.h"

#include "core/SavedKeys.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <cstdint>

namespace saved_ints {

int SaturatingAdd(int a, int b) {
    // The sum is taken in 64 bits, where two ints cannot overflow: INT_MAX + 1 is exact here and
    // then clamps to INT_MAX.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

int ReadClamped(const fo::KeyValueStore& store, std::string_view key, int low, int high,
                int fallback) {
    const int stored = store.GetInt(key, fallback);
    const int held = std::clamp(stored, low, high);
    // Only the returned value is corrected; the store keeps the old one, so the next read warns
    // again.
    if (held != stored) {
        fo::Log::Warningf("Saved \"{}\" = {} lies outside {} to {}; read as {}", key, stored, low,
                          high, held);
    }
    return held;
}

int ReadLevelNumber(const fo::KeyValueStore& store) {
    return ReadClamped(store, SavedKeys::kLevelNumber, -kMaxLevelNumber, kMaxLevelNumber);
}

}  // namespace saved_ints
