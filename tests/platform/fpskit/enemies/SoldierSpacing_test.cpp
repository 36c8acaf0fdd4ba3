// Soldiers pass through one another, so where the scene spaces its agents a crowd closing on
// the player spreads out instead of standing in one spot.

#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/navigation/AgentSpacing.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace fo::test {
namespace {

class SoldierSpacing : public EnemyFixture {
protected:
    AgentSpacing spacing;

    ~SoldierSpacing() override { spacing.Uninstall(engine); }

    // Two hunters set off from one spot towards a player hidden behind a wall (so nobody
    // stops to shoot); how far apart they are after two seconds.
    float ApartAfterAWalk(float keep) {
        spacing.Install(engine);
        Box("Wall", {0.0f, 1.5f, 6.0f}, {20.0f, 3.0f, 0.4f});
        MakePlayerTarget({0.0f, 0.0f, 9.0f});
        kit::Soldier* first = MakeSoldier({0.0f, 0.0f, -6.0f});
        kit::Soldier* second = MakeSoldier({0.001f, 0.0f, -6.0f});
        for (kit::Soldier* soldier : {first, second}) {
            soldier->huntPlayer = true;
            soldier->agentSpacing = keep;
        }
        Seconds(2.0);
        glm::vec3 apart = first->transform().Position() - second->transform().Position();
        apart.y = 0.0f;
        return glm::length(apart);
    }
};

TEST_F(SoldierSpacing, HuntersFromOneSpotWalkApart) {
    EXPECT_GT(ApartAfterAWalk(0.8f), 0.6f);
}

TEST_F(SoldierSpacing, WithoutSpacingTheyWalkAsOne) {
    EXPECT_LT(ApartAfterAWalk(0.0f), 0.05f);
}

}  // namespace
}  // namespace fo::test
