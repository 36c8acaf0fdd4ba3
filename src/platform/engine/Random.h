#pragma once
// The engine's one seeded generator, with engine-style ranges.

#include <cstdint>
#include <random>

namespace fo {

class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 12345u;  // a run without --seed
    explicit Random(std::uint32_t seed = kDefaultSeed) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }

    // [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    float Range(float min, float max);
    // [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    std::mt19937& Generator() { return gen_; }

private:
    std::mt19937 gen_;
};

}  // namespace fo
