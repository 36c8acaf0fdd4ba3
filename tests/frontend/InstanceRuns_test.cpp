// Instanced drawing's runs: each stretch of one shape is one draw, and a pass never runs on
// into the one before it (their blend and depth state differ).

#include "frontend/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <vector>

namespace fo::frontend {
namespace {

using Shape = PrimitiveType;

// One table row: the shapes go in pass by pass, and each expected run is given as shape, first
// instance and count. The first instance is numbered across all passes, not from the start of its
// own.
struct RunsCase {
    const char* what;
    std::vector<std::vector<Shape>> passes;  // the shapes each pass adds, in order
    std::vector<InstanceRun> expected;
};

class InstanceRunsTest : public ::testing::TestWithParam<RunsCase> {};

TEST_P(InstanceRunsTest, GroupsNeighboursOfOneShapeWithinAPass) {
    const RunsCase& c = GetParam();
    std::vector<InstanceRun> runs;
    std::size_t index = 0;
    for (const auto& pass : c.passes) {
        // Marks where this pass's runs begin, so AddToRuns cannot extend an earlier one. With
        // passes {Cube, Cube} and {Cube}, the second pass has firstRun 1 while runs holds one
        // entry, so instance 2 opens {Cube, 2, 1} instead of making the first run 3 long.
        const std::size_t firstRun = runs.size();
        for (Shape shape : pass) {
            AddToRuns(runs, firstRun, shape, index++);
        }
    }
    // Must stop the test on a mismatch, since the loop below indexes expected by the size of runs.
    ASSERT_EQ(runs.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].shape, c.expected[i].shape) << c.what << ", run " << i;
        EXPECT_EQ(runs[i].first, c.expected[i].first) << c.what << ", run " << i;
        EXPECT_EQ(runs[i].count, c.expected[i].count) << c.what << ", run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceRunsTest,
    ::testing::Values(RunsCase{"one shape is one run",
                               {{Shape::Cube, Shape::Cube, Shape::Cube}},
                               {{Shape::Cube, 0, 3}}},
                      RunsCase{"a change of shape starts a run",
                               {{Shape::Cube, Shape::Cube, Shape::Sphere, Shape::Cube}},
                               {{Shape::Cube, 0, 2}, {Shape::Sphere, 2, 1}, {Shape::Cube, 3, 1}}},
                      RunsCase{"the next pass starts its own run of the same shape",
                               {{Shape::Cube, Shape::Cube}, {Shape::Cube}},
                               {{Shape::Cube, 0, 2}, {Shape::Cube, 2, 1}}},
                      RunsCase{"an empty pass adds nothing",
                               {{Shape::Capsule}, {}, {Shape::Capsule}},
                               {{Shape::Capsule, 0, 1}, {Shape::Capsule, 1, 1}}}));

}  // namespace
}  // namespace fo::frontend
