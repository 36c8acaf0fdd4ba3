#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/CharacterController.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <vector>

namespace fo::test {
namespace {

constexpr float kGravity = 9.81f;
constexpr double kFrame = 1.0 / 60.0;

// A controller (radius 0.5, height 2, so its centre stands 1 above the ground) walking with
// gravity, the way the player's movement drives it.
class CharacterControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        player = engine.CreateObject("Player");
        player->SetLayer(Layer::kPlayer);
        player->transform().SetPosition({0, 1.5f, 0});
        controller = player->AddComponent<CharacterController>();
    }
    // Walks at `speed` (m/s, horizontal) for `seconds`, one Move per frame.
    void Walk(const glm::vec3& speed, double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            fallSpeed = controller->isGrounded() ? 1.0f : fallSpeed + kGravity * float(kFrame);
            controller->Move(speed * float(kFrame) + glm::vec3(0, -fallSpeed * float(kFrame), 0));
            lowest = std::min(lowest, player->transform().Position().y);
            Frames(1, kFrame);
        }
    }
    float Y() const { return player->transform().Position().y; }

    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
    float fallSpeed = 0.0f;
    float lowest = 100.0f;
};

TEST_F(CharacterControllerTest, FallsOntoTheFloorAndStaysGrounded) {
    EXPECT_FALSE(controller->isGrounded());
    Walk({0, 0, 0}, 1.0);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(Y(), 1.0f, 0.03f);
    Walk({3, 0, 0}, 2.0);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(Y(), 1.0f, 0.03f);
    EXPECT_NEAR(player->transform().Position().x, 6.0f, 0.05f);
    EXPECT_GE(lowest, 1.0f - 1e-3f);  // never dipped into the floor
}

// Standing still repeats the same Move each frame; the world changing around it must still
// be felt at once.
TEST_F(CharacterControllerTest, StandingStillFeelsTheWorldChange) {
    const struct {
        const char* label;
        std::function<void()> change;
        glm::vec3 expected;  // where the controller's object stands a second and a half later
    } cases[] = {
        {"nothing changes", [] {}, {0, 1, 0}},
        {"the floor sinks",
         [this] {
             engine.Find("Ground")->transform().SetPosition({0, -1.5f, 0});
         },
         {0, 0, 0}},
        {"the floor goes",
         [this] {
             engine.Destroy(engine.Find("Ground"));
             Box("Pit", {0, -3.5f, 0}, {40, 1, 40});
         },
         {0, -2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* name : {"Player", "Ground", "Pit"}) {
            if (GameObject* o = engine.Find(name)) {
                engine.Destroy(o);
            }
        }
        Frames(1);
        Ground();
        player = engine.CreateObject("Player");
        player->transform().SetPosition({0, 1.5f, 0});
        controller = player->AddComponent<CharacterController>();
        Walk({0, 0, 0}, 1.0);
        ASSERT_TRUE(controller->isGrounded());
        const glm::vec3 rest = player->transform().Position();
        Walk({0, 0, 0}, 0.5);
        EXPECT_EQ(player->transform().Position(), rest) << "standing still stays put";
        c.change();
        Walk({0, 0, 0}, 1.5);
        EXPECT_TRUE(controller->isGrounded());
        EXPECT_NEAR(player->transform().Position().x, c.expected.x, 0.03f);
        EXPECT_NEAR(player->transform().Position().y, c.expected.y, 0.03f);
    }
}

TEST_F(CharacterControllerTest, StopsAtAWall) {
    Box("Wall", {3, 1.5f, 0}, {1, 3, 10});  // its near face at x = 2.5
    Walk({4, 0, 0}, 3.0);
    const float x = player->transform().Position().x;
    EXPECT_LE(x, 2.5f - 0.5f + 1e-3f);
    EXPECT_GT(x, 1.9f);
    EXPECT_TRUE(controller->collisionFlags() & CollisionFlags::kSides);
    EXPECT_TRUE(controller->isGrounded());
}

// A crowd's layer ignores itself: its sweeps pass through each other, never through the
// player or the level.
TEST_F(CharacterControllerTest, ASoldierWalksThroughSoldiersButStopsAtThePlayerAndWalls) {
    physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kEnemy);
    player->SetLayer(Layer::kEnemy);
    const struct {
        const char* label;
        int layer;
        bool blocks;
    } cases[] = {
        {"another soldier", Layer::kEnemy, false},
        {"the player", Layer::kPlayer, true},
        {"the level", Layer::kDefault, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        player->transform().SetPosition({0, 1.5f, 0});
        Walk({0, 0, 0}, 0.5);
        GameObject* other = engine.CreateObject("Other");
        other->SetLayer(c.layer);
        other->transform().SetPosition({3, 1, 0});
        other->AddComponent<CharacterController>();
        Walk({4, 0, 0}, 2.0);
        const float x = player->transform().Position().x;
        if (c.blocks) {
            EXPECT_LE(x, 3.0f - 1.0f + 1e-3f);  // two radii short of the other's centre
            EXPECT_GT(x, 1.5f);
        } else {
            EXPECT_NEAR(x, 8.0f, 0.05f);
        }
        engine.Destroy(other);
        Frames(1);
    }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallWhenWalkingIntoItAtAnAngle) {
    Box("Wall", {3, 1.5f, 0}, {1, 3, 40});
    Walk({4, 0, 4}, 2.0);
    EXPECT_LE(player->transform().Position().x, 2.0f + 1e-3f);
    EXPECT_GT(player->transform().Position().z, 7.0f);  // kept the along-wall part
}

struct StepCase {
    const char* label;
    float stepHeight;
    bool climbs;
};

TEST_F(CharacterControllerTest, ClimbsStepsUpToTheStepOffset) {
    const StepCase cases[] = {
        {"kerb", 0.15f, true},
        {"stair", 0.28f, true},
        {"crate", 0.8f, false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* step = Box("Step", {4, c.stepHeight * 0.5f, 0}, {4, c.stepHeight, 4});
        player->transform().SetPosition({0, 1.0f, 0});
        fallSpeed = 0;
        Walk({3, 0, 0}, 2.0);
        const glm::vec3 at = player->transform().Position();
        if (c.climbs) {
            EXPECT_GT(at.x, 3.0f);
            EXPECT_NEAR(at.y, 1.0f + c.stepHeight, 0.05f);
        } else {
            EXPECT_LE(at.x, 2.0f - 0.5f + 1e-3f);
            EXPECT_NEAR(at.y, 1.0f, 0.05f);
        }
        EXPECT_TRUE(controller->isGrounded());
        step->SetActive(false);
        engine.Destroy(step);
        Frames(1);
    }
}

TEST_F(CharacterControllerTest, IsPushedOutOfAnOverlappingBox) {
    Box("Crate", {1.2f, 1, 0}, {1, 2, 2});  // overlaps the capsule by 0.3 on X
    player->transform().SetPosition({0, 1.0f, 0});
    controller->Move({0, -0.01f, 0});
    EXPECT_LE(player->transform().Position().x, 0.2f + 1e-3f);
    EXPECT_GT(player->transform().Position().x, -0.2f);
}

// An enemy-layer capsule beside a crate of a layer it collides with or of its own crowd,
// which its layer ignores; the crate is moved into it once the capsule has settled.
struct CrateCase {
    const char* label;
    int crateLayer;
    float expectedX;
};
constexpr CrateCase kCrateCases[] = {
    {"a crate of its own crowd", Layer::kEnemy, 0.0f},
    {"a crate of the level", Layer::kDefault, -0.2f},
};

class CrateMovedIntoCapsule : public CharacterControllerTest {
protected:
    // Settles the capsule for a second moving by `walk` beside a crate `depth` long, then
    // moves the crate 0.2 m into it on X.
    GameObject* Settle(const CrateCase& c, float depth, const glm::vec3& walk) {
        physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kEnemy);
        player->SetLayer(Layer::kEnemy);
        player->transform().SetPosition({0, 1.5f, 0});
        GameObject* crate = Box("Crate", {3, 1, 0}, {1, 2, depth}, c.crateLayer);
        Walk(walk, 1.0);
        EXPECT_NEAR(player->transform().Position().x, 0.0f, 1e-4f);
        crate->transform().SetPosition({0.8f, 1, 0});
        return crate;
    }
    void Remove(GameObject* crate) {
        engine.Destroy(crate);
        Frames(1);
    }
};

// A resting capsule skips its sweeps until something it could feel moves: a box moving into
// it on a layer it collides with pushes it out, one on a layer it ignores does not.
TEST_F(CrateMovedIntoCapsule, AtRestItFeelsMovesOnTheLayersItCollidesWithOnly) {
    for (const CrateCase& c : kCrateCases) {
        SCOPED_TRACE(c.label);
        GameObject* crate = Settle(c, 2, {0, 0, 0});
        ASSERT_FALSE(HasFailure()) << "the capsule should settle clear of the crate";
        Walk({0, 0, 0}, 0.5);
        EXPECT_NEAR(player->transform().Position().x, c.expectedX, 0.02f);
        Remove(crate);
    }
}

// A walking capsule skips its overlap test while nothing it could feel has moved since its
// last Move left it clear; a crate moved into it on a layer it collides with still pushes it.
TEST_F(CrateMovedIntoCapsule, WalkingItFeelsMovesOnTheLayersItCollidesWithOnly) {
    for (const CrateCase& c : kCrateCases) {
        SCOPED_TRACE(c.label);
        GameObject* crate = Settle(c, 40, {0, 0, 0.6f});
        ASSERT_FALSE(HasFailure()) << "the capsule should settle clear of the crate";
        Walk({0, 0, 0.6f}, kFrame);
        EXPECT_NEAR(player->transform().Position().x, c.expectedX, 0.02f) << "at the first Move";
        Walk({0, 0, 0.6f}, 0.5);
        EXPECT_NEAR(player->transform().Position().x, c.expectedX, 0.02f);
        EXPECT_NEAR(player->transform().Position().z, 0.91f, 0.02f) << "walked on along it";
        Remove(crate);
    }
}

// A Move gathers what it may meet once and sweeps against that; where more is near than it
// keeps, its sweeps search the whole world instead. Both must walk the same.
TEST_F(CharacterControllerTest, WalksATiledFloorAsItWalksASlab) {
    const struct {
        const char* label;
        float tile;
    } cases[] = {
        {"a few large tiles", 2.0f},
        {"more small tiles than a Move keeps", 0.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<GameObject*> tiles;
        const int across = static_cast<int>(std::ceil(10.0f / c.tile));
        const int deep = static_cast<int>(std::ceil(2.0f / c.tile));
        for (int x = 0; x < across; ++x) {
            for (int z = 0; z < deep; ++z) {
                const glm::vec3 at(-1.0f + (static_cast<float>(x) + 0.5f) * c.tile, 0.1f,
                                   -1.0f + (static_cast<float>(z) + 0.5f) * c.tile);
                tiles.push_back(Box("Tile", at, {c.tile, 0.2f, c.tile}));
            }
        }
        player->transform().SetPosition({0, 1.5f, 0});
        lowest = 100.0f;
        Walk({0, 0, 0}, 0.5);
        Walk({3, 0, 0}, 2.0);
        EXPECT_TRUE(controller->isGrounded());
        EXPECT_NEAR(Y(), 1.2f, 0.03f);
        EXPECT_NEAR(player->transform().Position().x, 6.0f, 0.05f);
        EXPECT_GE(lowest, 1.2f - 1e-3f) << "never dipped into the tiles";
        for (GameObject* tile : tiles) {
            engine.Destroy(tile);
        }
        Frames(1);
    }
}

TEST_F(CharacterControllerTest, ReportsItsVelocityAndIsFoundByRays) {
    Walk({0, 0, 0}, 0.5);
    Walk({2, 0, 0}, 0.5);
    EXPECT_NEAR(controller->velocity().x, 2.0f, 1e-3f);
    auto hit = physics.Raycast({0, 1, -10}, {0, 0, 1}, 100, MaskOf(Layer::kPlayer));
    // It walked to x = 1; a ray down the z axis at x = 0 passes 1 away: no hit.
    EXPECT_FALSE(hit.has_value());
    hit = physics.Raycast({1, 1, -10}, {0, 0, 1}, 100, MaskOf(Layer::kPlayer));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject, player);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-2f);
}

TEST_F(PhysicsTest, MoveOutsideAWorldIsRefused) {
    GameObject* o = engine.CreateObject("Loose");
    auto* controller = o->AddComponent<CharacterController>();
    physics.Uninstall(engine);
    EXPECT_EQ(controller->Move({1, 0, 0}), CollisionFlags::kNone);
    EXPECT_EQ(o->transform().Position(), glm::vec3(0, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Move on \"Loose\" ignored"));
}

}  // namespace
}  // namespace fo::test
