// Walking agents kept apart: pushes read last frame's places, only within the spacing, and
// two agents on one spot part in opposite directions.

#include "platform/navigation/AgentSpacing.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace fo {
namespace {

// Agents report their places during a frame, EndFrame() settles them, and Push() answers from the
// settled set. The tests call the late-frame step by hand, so no engine frame has to run.
class AgentSpacingTest : public ::testing::Test {
protected:
    DeterministicClock clock;
    // Built from the clock, so it must be declared after it. The spacing comes last and is
    // destroyed first, which is why TearDown uninstalls it while both still exist.
    Engine engine{clock};
    AgentSpacing spacing;
    const int a = 0, b = 0, c = 0;  // agents are told apart by address

    void SetUp() override { spacing.Install(engine); }
    void TearDown() override { spacing.Uninstall(engine); }
    void EndFrame() { spacing.OnLateFrame(engine); }
};

TEST_F(AgentSpacingTest, PushesAwayFromCloseAgentsOnlyAfterTheFrameTheyReported) {
    spacing.Report(&a, {0, 0, 0}, 0.8f);
    spacing.Report(&b, {0.4f, 0, 0}, 0.8f);
    spacing.Report(&c, {5, 0, 0}, 0.8f);
    EXPECT_EQ(spacing.Push(&a, {0, 0, 0}, 0.8f), glm::vec3(0.0f)) << "nothing settled yet";
    EndFrame();
    const glm::vec3 pushA = spacing.Push(&a, {0, 0, 0}, 0.8f);
    EXPECT_LT(pushA.x, 0.0f);
    // The two are 0.4 apart with a spacing of 0.8, so the push is 1 - 0.4 / 0.8 = 0.5, along -X
    // away from the other.
    EXPECT_NEAR(pushA.x, -0.5f, 1e-5f) << "half the spacing in: half a push";
    EXPECT_EQ(pushA.y, 0.0f);
    EXPECT_GT(spacing.Push(&b, {0.4f, 0, 0}, 0.8f).x, 0.0f);
    EXPECT_EQ(spacing.Push(&c, {5, 0, 0}, 0.8f), glm::vec3(0.0f)) << "nobody within 0.8 m";
    // Settled places last one frame, so an agent that stops reporting stops pushing others.
    EndFrame();  // nobody reported this frame
    EXPECT_EQ(spacing.Push(&a, {0, 0, 0}, 0.8f), glm::vec3(0.0f));
}

TEST_F(AgentSpacingTest, AgentsOnOneSpotPartOppositeWays) {
    spacing.Report(&a, {2, 0, 2}, 0.8f);
    spacing.Report(&b, {2, 0, 2}, 0.8f);
    EndFrame();
    // With no distance between them there is no direction to push along, so one has to be chosen,
    // and chosen differently for each of the two.
    const glm::vec3 pushA = spacing.Push(&a, {2, 0, 2}, 0.8f);
    const glm::vec3 pushB = spacing.Push(&b, {2, 0, 2}, 0.8f);
    EXPECT_NEAR(glm::length(pushA), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(pushA, pushB), -1.0f, 1e-5f) << "the pair must not move as one";
}

TEST_F(AgentSpacingTest, APileOfNeighboursPushesNoHarderThanOne) {
    // Six elements give six addresses, hence six separate agents.
    const int pile[6] = {};
    for (int i = 0; i < 6; ++i) {
        spacing.Report(&pile[i], {2.05f + 0.01f * i, 0, 2}, 0.8f);
    }
    EndFrame();
    // The asking agent never reported, which Push allows. All six neighbours are within 0.1 of it
    // on the same side, so their pushes added up would be far more than 1. The result is held to
    // 1.
    const glm::vec3 push = spacing.Push(&a, {2, 0, 2}, 0.8f);
    EXPECT_NEAR(glm::length(push), 1.0f, 1e-5f);
    EXPECT_LT(push.x, 0.0f);
}

TEST_F(AgentSpacingTest, NeighboursAcrossACellEdgeAndBadInputs) {
    spacing.Report(&a, {-0.1f, 0, -0.1f}, 0.8f);  // another cell from (0.1, 0.1)
    spacing.Report(&b, {NAN, 0, 0}, 0.8f);
    spacing.Report(&c, {0.1f, 0, 0.1f}, 0.0f);
    EndFrame();
    // The neighbour is about 0.28 away, across zero on both axes, so a search of the asker's own
    // cell alone would miss it.
    const glm::vec3 push = spacing.Push(&c, {0.1f, 0, 0.1f}, 0.8f);
    EXPECT_GT(push.x, 0.0f);
    EXPECT_GT(push.z, 0.0f);
    EXPECT_EQ(spacing.Push(&a, {-0.1f, 0, -0.1f}, 0.8f), glm::vec3(0.0f))
        << "a place reported with no spacing, or not a number, is not kept";
    // A bad place to ask from gives no push, so NaN cannot spread into the agent's position.
    EXPECT_EQ(spacing.Push(&a, {NAN, 0, 0}, 0.8f), glm::vec3(0.0f));
}

}  // namespace
}  // namespace fo
