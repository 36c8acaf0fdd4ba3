// The engine's seeded generator and its engine-style ranges.

#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace fo {
namespace {

// Checks the value ranges and repeatability of the seeded generator. Integer ranges leave out the
// upper bound, while float ranges may reach both. The tests draw many values from fixed seeds, so
// a run gives the same result each time.
TEST(RandomTest, IntegerRangeExcludesTheUpperBound) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-1, 3);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2})) << "every value below the bound comes up";
}

TEST(RandomTest, EmptyIntegerRangeGivesItsLowerBound) {
    Random r(7);
    EXPECT_EQ(r.Range(5, 5), 5);
    // Reversed integer bounds are not swapped, unlike the float version: 5 to 2 simply yields the
    // first argument.
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(0, 1), 0);
}

TEST(RandomTest, FloatRangeStaysWithinBothBounds) {
    Random r(11);
    // Both start on the wrong side of the range, 10 above it and 0 below, so the first draw
    // replaces them.
    float lo = 10.0f;
    float hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Range(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The lowest 0.01 is 1/200 of the range, so about 25 of 5000 even draws should fall there.
    EXPECT_LT(lo, 2.01f) << "draws spread over the whole range";
    EXPECT_GT(hi, 3.99f);
}

TEST(RandomTest, FloatRangeIncludesEqualBoundsAndAcceptsThemSwapped) {
    Random r(3);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
    for (int i = 0; i < 100; ++i) {
        const float v = r.Range(1.0f, -1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// Alternates integer and float draws to cover both kinds. It advances the generator, so a second
// call continues the sequence.
std::vector<float> Draws(Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(r.Range(0, 1000)));
        out.push_back(r.Value());
    }
    return out;
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
    a.Seed(42);
    EXPECT_EQ(Draws(a), first) << "reseeding starts over";
}

}  // namespace
}  // namespace fo
