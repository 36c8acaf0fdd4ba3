#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavigationFixture.h"
#include "platform/store/TestDir.h"

#include <gmock/gmock.h>

namespace fo::test {
namespace {

// Adds up the distances between neighbouring corners. A path with no corners or just one has
// length 0.
float Length(const std::vector<glm::vec3>& corners) {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        total += glm::distance(corners[i - 1], corners[i]);
    }
    return total;
}

TEST_F(NavigationTest, BuildsWhenTheSceneLoads) {
    EXPECT_FALSE(navMesh.HasData());
    LoadYard();
    EXPECT_TRUE(navMesh.HasData());
    EXPECT_GT(navMesh.PolygonCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "navmesh built:"));
}

TEST_F(NavigationTest, AStraightPathHasTwoCorners) {
    LoadYard();
    auto corners = navMesh.FindPath({-5, 0, -8}, {5, 0, -8});
    // Only the start and the end: at z -8 the line passes the wall, which ends at z -5.
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_NEAR(corners.front().x, -5.0f, 0.05f);
    EXPECT_NEAR(corners.back().x, 5.0f, 0.05f);
    EXPECT_NEAR(corners.back().y, 0.0f, 0.2f);
}

TEST_F(NavigationTest, APathGoesAroundTheWallKeepingTheAgentRadiusOff) {
    LoadYard();
    NavMeshPath path = navMesh.CalculatePath({-5, 0, 0}, {5, 0, 0});
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The start, at least one bend at the wall's end, and the goal.
    ASSERT_GE(path.corners.size(), 3u);
    // Every point along the way stays an agent radius (0.5, less a little voxel error) off.
    float closest = 100.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        // Walks each leg in 51 points with both ends included, as a leg can cut close to the wall
        // between two corners that are clear of it.
        for (int k = 0; k <= 50; ++k) {
            const glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], k / 50.0f);
            closest = std::min(closest, DistanceToWall(p));
        }
    }
    EXPECT_GT(closest, 0.45f);
    EXPECT_LT(closest, 0.8f);  // but hugs it: the shortest way round
    // Around one end: longer than the 10 straight through, shorter than both sides.
    EXPECT_GT(Length(path.corners), 14.0f);
    // With half a unit kept clear, the way round is about 6.8 to one side of the wall's end, 2
    // across it and 6.8 back, or 15.6.
    EXPECT_LT(Length(path.corners), 16.0f);
}

TEST_F(NavigationTest, AnUnreachableTargetGivesAPartialPath) {
    // The island covers x 27 to 33 and the yard ends at x 10, so no walkable ground joins them.
    LoadYard([](Engine& e) { Box(e, "Island", {30, -0.5f, 0}, {6, 1, 6}); });
    NavMeshPath path = navMesh.CalculatePath({0, 0, -8}, {30, 0, 0});
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.3f);  // the yard's edge, a radius in
}

// One search from a start answers for many targets as a complete path to each would; the
// island, a point off the mesh, and every target from a start off the mesh are unreachable.
TEST_F(NavigationTest, ReachableAgreesWithCompletePathsToEachTarget) {
    LoadYard([](Engine& e) { Box(e, "Island", {30, -0.5f, 0}, {6, 1, 6}); });
    const glm::vec3 start{0, 0, -8};
    const std::vector<glm::vec3> targets{{5, 0, 0},  {-5, 0, 0},    {9, 0, 9}, {30, 0, 0},
                                         {31, 0, 2}, {100, 0, 100}, start};
    const std::vector<bool> reached = navMesh.Reachable(start, targets);
    const std::vector<bool> expected{true, true, true, false, false, false, true};
    EXPECT_EQ(reached, expected);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reached[i],
                  navMesh.CalculatePath(start, targets[i]).status == NavMeshPathStatus::Complete);
    }
    // From the island, only the island.
    EXPECT_EQ(navMesh.Reachable({30, 0, 0}, {{31, 0, 2}, {5, 0, 0}}),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(navMesh.Reachable({100, 0, 100}, {{5, 0, 0}, {100, 0, 100}}),
              (std::vector<bool>{false, false}));
}

// Agents plan into a buffer they keep: what it held before must never leak into the new path.
TEST_F(NavigationTest, APathPlannedIntoAUsedBufferMatchesAFreshOne) {
    LoadYard();
    const struct {
        const char* label;
        glm::vec3 from, to;
    } cases[] = {
        {"round the wall", {-5, 0, 0}, {5, 0, 0}},
        {"straight", {-5, 0, -8}, {5, 0, -8}},
        {"off the mesh", {-5, 0, 0}, {50, 0, 0}},
    };
    // Left by a longer path than any of the cases plans.
    std::vector<glm::vec3> buffer(40, glm::vec3(99.0f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NavMeshPath fresh = navMesh.CalculatePath(c.from, c.to);
        // The buffer goes from case to case without being cleared, so each plan has to replace all
        // the corners the last one left. The comparison covers the size too: a single leftover 99
        // would fail it.
        EXPECT_EQ(navMesh.CalculatePath(c.from, c.to, buffer), fresh.status);
        EXPECT_EQ(buffer, fresh.corners);
    }
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestMeshPointWithinReach) {
    LoadYard();
    // The point is 1 above the floor, so a reach of 2 finds it and the reach of 0.5 below does
    // not.
    auto hit = navMesh.SamplePosition({3, 1, 2}, 2.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->position.x, 3.0f, 1e-3f);
    EXPECT_NEAR(hit->position.y, 0.0f, 0.2f);
    EXPECT_NEAR(hit->distance, 1.0f, 0.2f);
    EXPECT_FALSE(navMesh.SamplePosition({3, 1, 2}, 0.5f).has_value());
    EXPECT_FALSE(navMesh.SamplePosition({40, 0, 0}, 2.0f).has_value());
    // The wall's footprint is no mesh: the nearest point is beside it.
    auto beside = navMesh.SamplePosition({0.2f, 0, 0}, 2.0f);
    ASSERT_TRUE(beside.has_value());
    // Half the wall's thickness plus the agent radius is 0.5 + 0.5 = 1, less a little for voxel
    // error.
    EXPECT_GE(std::abs(beside->position.x), 0.95f);
}

TEST_F(NavigationTest, RebuildPicksUpNewGeometry) {
    LoadYard();
    // Measured before the box goes in, for comparison. Adding the box does not change the mesh
    // until Rebuild() runs.
    const float before = Length(navMesh.FindPath({-5, 0, -8}, {5, 0, -8}));
    Box(engine, "Barrier", {0, 1, -7.5f}, {1, 2, 5});  // closes the gap at z -5..-10
    navMesh.Rebuild();
    const float after = Length(navMesh.FindPath({-5, 0, -8}, {5, 0, -8}));
    EXPECT_NEAR(before, 10.0f, 0.1f);
    // The way now leads round the wall's end at z 5, roughly 14 + 2 + 14 = 30.
    EXPECT_GT(after, 20.0f);  // round the far end now
}

TEST_F(NavigationTest, WithoutASourceOrGeometryThereIsNoMesh) {
    navMesh.SetSource(nullptr);
    EXPECT_FALSE(navMesh.Rebuild());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "navmesh not built: no geometry source is set"));
    // No boxes is a failed build as well. The queries that follow must then answer with an empty
    // path, Invalid and no hit.
    EXPECT_FALSE(navMesh.Build({}));
    EXPECT_TRUE(navMesh.FindPath({0, 0, 0}, {1, 0, 0}).empty());
    EXPECT_EQ(navMesh.CalculatePath({0, 0, 0}, {1, 0, 0}).status, NavMeshPathStatus::Invalid);
    EXPECT_FALSE(navMesh.SamplePosition({0, 0, 0}, 5).has_value());
}

TEST_F(NavigationTest, UnloadingTheSceneDropsItsMesh) {
    LoadYard();
    engine.scenes().Add(1, "Empty", [](Engine&) {});
    // The new scene has no geometry, so a mesh found after this could only be the yard's, left
    // behind.
    engine.LoadScene("Empty");
    EXPECT_FALSE(navMesh.HasData());
}

TEST_F(NavigationTest, ASlabOverTheFloorLeavesNoRoomUnderneath) {
    // 1.2 of headroom under it, 2.2 to its top: only its underside keeps agents out. The
    // ground's own underside is left out of the build, a slab's never.
    LoadYard([](Engine& e) { Box(e, "Slab", {-5, 1.7f, -5}, {6, 1, 6}); });
    const auto under = navMesh.SamplePosition({-5, 0, -5}, 1.0f);
    // A hit is allowed as long as it is not at floor height, which would mean an agent could stand
    // under the slab.
    EXPECT_FALSE(under.has_value() && under->position.y < 0.2f);
    const NavMeshPath path = navMesh.CalculatePath({-9, 0, -5}, {-1, 0, -5});
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The slab covers x -8 to -2 right across the line from start to goal. Passing underneath
    // would take just 8.
    EXPECT_GT(Length(path.corners), 8.5f);  // round the slab
}

// Small tiles put seams across the yard every few units; paths and samples must come out as
// on one big tile.
class TiledYardTest : public NavigationTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        NavMeshBuildSettings settings;
        settings.tileCells = GetParam();
        // Set after the base class is ready and before any test loads the yard, because the load
        // is what builds the mesh.
        navMesh.SetSettings(settings);
    }
};

TEST_P(TiledYardTest, PathsCrossTheSeamsAsIfTheyWereNotThere) {
    LoadYard([](Engine& e) { Box(e, "Island", {30, -0.5f, 0}, {6, 1, 6}); });
    const auto straight = navMesh.FindPath({-9, 0, -8}, {9, 0, -8});
    ASSERT_EQ(straight.size(), 2u);
    EXPECT_NEAR(Length(straight), 18.0f, 0.05f);

    const NavMeshPath around = navMesh.CalculatePath({-5, 0, 0}, {5, 0, 0});
    EXPECT_EQ(around.status, NavMeshPathStatus::Complete);
    float closest = 100.0f;
    for (std::size_t i = 1; i < around.corners.size(); ++i) {
        for (int k = 0; k <= 50; ++k) {
            const glm::vec3 p = glm::mix(around.corners[i - 1], around.corners[i], k / 50.0f);
            closest = std::min(closest, DistanceToWall(p));
        }
    }
    EXPECT_GT(closest, 0.45f);
    EXPECT_LT(closest, 0.8f);
    EXPECT_GT(Length(around.corners), 14.0f);
    EXPECT_LT(Length(around.corners), 16.0f);
    // The island's tiles join nothing: still only a partial path there.
    EXPECT_EQ(navMesh.CalculatePath({0, 0, -8}, {30, 0, 0}).status, NavMeshPathStatus::Partial);
    EXPECT_EQ(navMesh.Reachable({-9, 0, -8}, {{9, 0, -8}, {5, 0, 0}, {30, 0, 0}}),
              (std::vector<bool>{true, true, false}));
    auto beside = navMesh.SamplePosition({0.2f, 0, 0}, 2.0f);
    ASSERT_TRUE(beside.has_value());
    EXPECT_GE(std::abs(beside->position.x), 0.95f);
}

// Tile widths in cells. Each value runs the whole test again, and the smaller it is, the more
// seams the paths have to cross.
INSTANTIATE_TEST_SUITE_P(TileSizes, TiledYardTest, ::testing::Values(16, 23, 40, 128));

TEST(TiledBuild, TheMeshIsTheSameWhateverTheNumberOfWorkers) {
    LogCapture quiet;
    const std::vector<NavMeshBox> boxes = {
        {{0, -0.5f, 0}, {1, 0, 0, 0}, {40, 1, 40}},
        {{3, 1, 2}, glm::angleAxis(0.4f, glm::vec3(0, 1, 0)), {1, 2, 14}},
        {{-6, 0.5f, -5}, {1, 0, 0, 0}, {4, 1, 4}}};
    NavMeshBuildSettings settings;
    // Small enough to cut the 40 by 40 ground into many tiles, so that several workers have
    // something to share.
    settings.tileCells = 24;
    fo::testing::TestDir dir;
    std::vector<std::string> saved;
    for (const int workers : {1, 2, 4, 7}) {
        RecastResult result = BuildRecastMesh(boxes, settings, workers);
        ASSERT_TRUE(result.mesh) << workers << " workers";
        const auto file = dir / ("workers-" + std::to_string(workers));
        // Every run is saved with the same key, 1, so only a difference in the mesh itself can
        // make the files differ.
        ASSERT_EQ(WriteNavMeshCache(file, 1, *result.mesh, result.polygons), "");
        saved.push_back(fo::testing::ReadFile(file));
    }
    // Each run is compared with the one-worker run. Comparing bytes also catches tiles that are
    // equal but were added in another order.
    for (std::size_t i = 1; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i], saved[0]) << "run " << i;
    }
}

TEST(NavMeshTriangles, BoxFacesPointOutwards) {
    std::vector<float> verts;
    std::vector<int> tris;
    // The tilt makes the check cover rotated corners too, not just faces along the axes.
    const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    TriangulateBoxes({{{1, 2, 3}, tilted, {2, 4, 6}}}, verts, tris);
    // The 8 corners are shared between faces, at three floats each. Six faces of two triangles
    // make the 12 below.
    ASSERT_EQ(verts.size(), 8u * 3u);
    ASSERT_EQ(tris.size(), 12u * 3u);
    const glm::vec3 centre(1, 2, 3);
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        // Takes a vertex index, not a float index, hence the factor of 3.
        auto at = [&](int i) {
            return glm::vec3(verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]);
        };
        const glm::vec3 a = at(tris[t]), b = at(tris[t + 1]), c = at(tris[t + 2]);
        // The direction comes from the order of the three corners. It is left unnormalised because
        // only its sign is used: for a box, a face points outwards when its normal agrees with the
        // line from the box's centre to the triangle's middle.
        const glm::vec3 normal = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
    }
}

}  // namespace
}  // namespace fo::test
