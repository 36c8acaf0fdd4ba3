// Soldiers walking the scene's navigation mesh around what blocks the straight way.

#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fo::test {
namespace {

class SoldierNavigation : public EnemyFixture {
protected:
    NavMesh navMesh;

    ~SoldierNavigation() override { navMesh.Uninstall(engine); }

    // A 30 x 30 floor with a 12 m wall across the middle: the way from z = -8 to z = 8 goes
    // round one of its ends.
    void BuildLevel(bool withMesh) {
        const glm::vec3 wallCentre{0.0f, 1.5f, 0.0f};
        const glm::vec3 wallSize{12.0f, 3.0f, 0.4f};
        Box("Wall", wallCentre, wallSize);
        if (!withMesh) {
            return;
        }
        navMesh.SetSource([=] {
            return std::vector<NavMeshBox>{
                {{0.0f, -0.5f, 0.0f}, {1, 0, 0, 0}, {30.0f, 1.0f, 30.0f}},
                {wallCentre, {1, 0, 0, 0}, wallSize},
            };
        });
        navMesh.Install(engine);
        ASSERT_TRUE(navMesh.Rebuild());
    }
};

TEST_F(SoldierNavigation, HuntsRoundAWallAlongTheMesh) {
    BuildLevel(true);
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 8.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, -8.0f});
    soldier->huntPlayer = true;
    Seconds(8.0);
    // Round the wall's end (x = 6), from where it sees the player and opens fire.
    EXPECT_GT(std::abs(soldier->transform().Position().x), 5.0f);
    EXPECT_GT(soldier->transform().Position().z, -1.0f);
    EXPECT_EQ(soldier->state(), kit::SoldierState::Attack);
    EXPECT_FALSE(player->hits.empty());
}

TEST_F(SoldierNavigation, WithoutAMeshTheStraightWayStopsAtTheWall) {
    BuildLevel(false);
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 8.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, -8.0f});
    soldier->huntPlayer = true;
    Seconds(8.0);
    EXPECT_LT(soldier->transform().Position().z, 0.0f);
    EXPECT_EQ(soldier->state(), kit::SoldierState::Hunt);
    EXPECT_TRUE(player->hits.empty());
}

}  // namespace
}  // namespace fo::test
