#include "platform/engine/Random.h"

#include <algorithm>

namespace fo {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(gen_);
}

float Random::Range(float min, float max) {
    if (max < min) {
        std::swap(min, max);
    }
    // Draw on a closed interval: 2^24 evenly spaced steps, both ends reachable.
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> dist(0, kSteps);
    float t = static_cast<float>(dist(gen_)) / static_cast<float>(kSteps);
    // Rounding can carry min + (max - min) past max at t = 1.
    return std::min(max, min + (max - min) * t);
}

}  // namespace fo
