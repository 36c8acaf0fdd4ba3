/*
 * Drives one agent named "Hostage" around the walled yard and checks where it ends up, how fast it
 * goes and what it reports on the way. SetDestination plans the path at once, and running frames
 * then moves the agent along it until the path is used up. Distances are checked against speed
 * times time, at 3.5 m/s unless a test sets another speed. The tests also cover what holds an
 * agent back or drops its path: stopped time, SetStopped, Warp and a cleared mesh.
 */
#include "platform/navigation/NavigationFixture.h"

#include <gmock/gmock.h>

namespace fo::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class NavMeshAgentTest : public NavigationTest {
protected:
    void SetUp() override {
        // Has to come first: LoadYard needs what the base class sets up.
        NavigationTest::SetUp();
        LoadYard([](Engine& e) {
            GameObject* hostage = e.CreateObject("Hostage");
            hostage->transform().SetPosition({-5, 0, 0});
            hostage->AddComponent<NavMeshAgent>();
        });
        // Created inside the scene's builder, so it is looked up by name once the load is done.
        // Both pointers are good only while that scene stays loaded.
        hostage = engine.Find("Hostage");
        agent = hostage->GetComponent<NavMeshAgent>();
    }
    glm::vec3 At() const { return hostage->transform().Position(); }

    GameObject* hostage = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavMeshAgentTest, ReachesAPointBehindTheWallWithoutCrossingIt) {
    const glm::vec3 goal(5, 0, 0);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->destination().x, 5.0f, 0.05f);
    // Read before any frame runs, since it shrinks as the agent walks.
    const float planned = agent->remainingDistance();
    EXPECT_GT(planned, 14.0f);

    int frames = 0;
    float closest = 100.0f;
    // The limit of 600 frames is 10 seconds, more than twice what the path needs, so an agent that
    // gets stuck fails the checks below instead of looping forever.
    while (agent->hasPath() && frames < 600) {
        Frames(1, kFrame);
        ++frames;
        ASSERT_FALSE(InsideWall(At())) << "at frame " << frames;
        closest = std::min(closest, DistanceToWall(At()));
    }
    EXPECT_GT(closest, 0.45f);  // its body never brushed the wall either
    EXPECT_NEAR(glm::distance(At(), goal), 0.0f, 0.2f);
    // At 3.5 m/s the planned length takes planned / 3.5 seconds.
    EXPECT_NEAR(frames * kFrame, planned / 3.5f, 0.05);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);

    const glm::vec3 arrived = At();
    Frames(10, kFrame);
    EXPECT_EQ(At(), arrived);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
}

TEST_F(NavMeshAgentTest, StopsAtTheStoppingDistance) {
    agent->SetStoppingDistance(2.0f);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    // 5 seconds would cover 17.5 units, far more than the 8 to the goal, so it is the stopping
    // distance that holds the agent and not the time.
    Seconds(5.0, kFrame);
    EXPECT_NEAR(glm::distance(At(), glm::vec3(-5, 0, 8)), 2.0f, 0.05f);
    // Still measured to the goal, not to the place where it stops.
    EXPECT_NEAR(agent->remainingDistance(), 2.0f, 0.05f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
}

TEST_F(NavMeshAgentTest, MovesAtItsSpeedAndFacesWhereItGoes) {
    agent->SetSpeed(2.0f);
    agent->SetAngularSpeed(720.0f);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));  // straight along +Z
    Seconds(1.0, kFrame);
    EXPECT_NEAR(At().z, 2.0f, 0.05f);
    EXPECT_NEAR(agent->velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(hostage->transform().Forward().z, 1.0f, 1e-3f);

    // The agent is near (-5, 0, 2) by now, so this is a quarter turn to the left. Yaw is read from
    // 0 to 360, which makes 12 degrees that way 348.
    ASSERT_TRUE(agent->SetDestination({-9, 0, 2}));  // now along -X
    Frames(1, kFrame);
    // One frame at 720 degrees per second turns 12 degrees of the 90.
    EXPECT_NEAR(hostage->transform().EulerAngles().y, 360.0f - 12.0f, 0.5f);
}

TEST_F(NavMeshAgentTest, NeverMovesWhileTimeIsStoppedOrTheAgentIs) {
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    engine.SetTimeScale(0.0);
    Seconds(1.0, kFrame);
    // Compared exactly: frames ran, but none of them may move the agent even slightly.
    EXPECT_EQ(At(), glm::vec3(-5, 0, 0));

    engine.SetTimeScale(1.0);
    agent->SetStopped(true);
    Seconds(1.0, kFrame);
    EXPECT_EQ(At(), glm::vec3(-5, 0, 0));
    EXPECT_TRUE(agent->hasPath());

    agent->SetStopped(false);
    Seconds(1.0, kFrame);
    // One second's walk only. The two seconds spent held back are not made up for.
    EXPECT_NEAR(At().z, 3.5f, 0.1f);
}

TEST_F(NavMeshAgentTest, WarpPlacesItOnTheMeshAndDropsThePath) {
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    // The point is 1 above the ground; the agent is put on the mesh below it.
    EXPECT_TRUE(agent->Warp({6, 1, 6}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(At().x, 6.0f, 1e-3f);
    EXPECT_NEAR(At().y, 0.0f, 0.2f);
    EXPECT_FALSE(agent->Warp({40, 0, 40}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Warp of \"Hostage\" failed"));
}

TEST_F(NavMeshAgentTest, RefusesADestinationOffTheMeshOrWithoutOne) {
    EXPECT_FALSE(agent->SetDestination({40, 0, 40}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SetDestination on \"Hostage\" failed: no path"));
    // With no mesh at all the warning is a different one, so the log tells a bad goal from a level
    // without a mesh.
    navMesh.Clear();
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "there is no navigation mesh"));
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, LeavesTheTransformAloneWhenPositionUpdatesAreOff) {
    agent->SetUpdatePosition(false);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    Seconds(1.0, kFrame);
    EXPECT_EQ(At(), glm::vec3(-5, 0, 0));
    // The agent still walks its path inwardly: after a second it has done 3.5 of the 8 units,
    // though the object has not moved.
    EXPECT_NEAR(agent->velocity().z, 3.5f, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 8.0f - 3.5f, 0.1f);
}

}  // namespace
}  // namespace fo::test
