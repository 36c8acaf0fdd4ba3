// Soldiers walking the scene's navigation mesh around what blocks the straight way.

#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

TEST_F(SoldierNavigation, HuntingPlansAgainWhenThePlayerMovesPastTheThresholdOnly) {
    BuildLevel(true);
    MakePlayerTarget({0.0f, 0.0f, 8.0f});
    GameObject* player = engine.FindWithTag("Player");
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, -8.0f});
    soldier->huntPlayer = true;
    soldier->replanDistance = 1.0f;
    soldier->replanInterval = 1000.0f;  // no planning on the clock within the test
    Frames(2);
    ASSERT_EQ(soldier->PathsPlanned(), 1);
    ASSERT_EQ(soldier->state(), kit::SoldierState::Hunt);  // behind the wall
    const struct {
        const char* label;
        glm::vec3 playerFeet;
        int planned;  // in all, after 10 more frames
    } steps[] = {
        {"stays", {0.0f, 0.02f, 8.0f}, 1},
        {"moves 0.6 m", {0.6f, 0.02f, 8.0f}, 1},
        {"moves 1.2 m from where the path leads", {1.2f, 0.02f, 8.0f}, 2},
        {"moves 0.5 m from the new goal", {1.2f, 0.02f, 7.5f}, 2},
        {"moves back 1.5 m", {-0.3f, 0.02f, 7.5f}, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        player->transform().SetPosition(step.playerFeet);
        Frames(10);
        EXPECT_EQ(soldier->PathsPlanned(), step.planned);
    }
    EXPECT_EQ(soldier->state(), kit::SoldierState::Hunt);
}

// Soldiers that set off together must not all plan again in the same frame, on and on.
TEST_F(SoldierNavigation, ACrowdSpreadsItsPlanningOverTheInterval) {
    BuildLevel(true);
    MakePlayerTarget({0.0f, 0.0f, 8.0f});
    std::vector<kit::Soldier*> crowd;
    for (int i = 0; i < 8; ++i) {
        kit::Soldier* soldier = MakeSoldier({-3.5f + static_cast<float>(i), 0.0f, -8.0f});
        soldier->huntPlayer = true;
        crowd.push_back(soldier);
    }
    const auto planned = [&crowd] {
        int total = 0;
        for (const kit::Soldier* soldier : crowd) {
            total += soldier->PathsPlanned();
        }
        return total;
    };
    Frames(1);
    ASSERT_EQ(planned(), 8);  // the first paths come at once
    const int frames = static_cast<int>(crowd.front()->replanInterval / kFrame);
    int busiest = 0;
    for (int i = 0, before = planned(); i < frames; ++i) {
        Frames(1);
        busiest = std::max(busiest, planned() - before);
        before = planned();
    }
    EXPECT_GE(planned(), 16);  // each planned again within the interval
    EXPECT_LE(busiest, 3);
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
