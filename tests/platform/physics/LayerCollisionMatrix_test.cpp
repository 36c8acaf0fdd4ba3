/*
 * Checks that the layer matrix starts with every tested pair colliding, stays symmetric and
 * rejects out-of-range layers.
 */
#include "platform/physics/LayerCollisionMatrix.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace fo {
namespace {

TEST(LayerCollisionMatrixTest, AllPairsCollideUntilIgnoredBothWays) {
    LayerCollisionMatrix m;
    EXPECT_TRUE(m.Collide(Layer::kEnemy, Layer::kGround));
    m.Set(Layer::kEnemy, Layer::kGround, false);
    EXPECT_FALSE(m.Collide(Layer::kEnemy, Layer::kGround));
    EXPECT_FALSE(m.Collide(Layer::kGround, Layer::kEnemy));
    EXPECT_TRUE(m.Collide(Layer::kEnemy, Layer::kEnemy));
    // Only the enemy bit leaves the ground's mask; the other 31 stay set.
    EXPECT_EQ(m.CollisionMask(Layer::kGround), kAllLayers & ~MaskOf(Layer::kEnemy));
    m.Set(Layer::kGround, Layer::kEnemy, true);
    EXPECT_TRUE(m.Collide(Layer::kEnemy, Layer::kGround));
}

TEST(LayerCollisionMatrixTest, RefusesLayersOutsideTheRange) {
    LogCapture log;
    LayerCollisionMatrix m;
    // Valid layers run from 0 to 31, so 32 is logged and dropped, -1 never collides and 31 still
    // works.
    m.Set(32, 0, false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "layer collision 32-0 ignored"));
    EXPECT_FALSE(m.Collide(-1, 0));
    EXPECT_TRUE(m.Collide(31, 0));
}

}  // namespace
}  // namespace fo
