/*
 * Checks how raw stick readings become shaped ones.
 */
#include "frontend/GamepadInput.h"

#include <gtest/gtest.h>

namespace fo::frontend {
namespace {

TEST(ShapeStick, DeadZoneThenFullRangeBothWays) {
    struct Case {
        float raw;
        float shaped;
    };
    // With a dead zone of 0.18, 0.59 becomes (0.59 - 0.18) / (1 - 0.18) = 0.41 / 0.82 = 0.5.
    const Case cases[] = {
        {0.0f, 0.0f}, {0.1f, 0.0f}, {-0.18f, 0.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {0.59f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GamepadInput::ShapeStick(c.raw), c.shaped, 1e-3f) << "raw " << c.raw;
    }
    EXPECT_EQ(GamepadInput::ShapeStick(1.3f), 1.0f) << "readings past full stay at full";
}

}  // namespace
}  // namespace fo::frontend
