// What the physics world sees of colliders after their transforms, sizes, layers or places in
// the hierarchy change, and that it leaves the ones that did not change alone.

#include "platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace fo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 1 m box "Crate" two metres above its parent "Carrier", which starts at the origin; a second
// root "Dock" sits at x = 10.
class ColliderSyncTest : public PhysicsTest {
protected:
    GameObject* carrier = nullptr;
    GameObject* crate = nullptr;
    GameObject* dock = nullptr;

    void SetUp() override {
        PhysicsTest::SetUp();
        carrier = engine.CreateObject("Carrier");
        crate = engine.CreateObject("Crate", carrier);
        crate->transform().SetLocalPosition({0, 2, 0});
        crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        dock = engine.CreateObject("Dock");
        dock->transform().SetPosition({10, 0, 0});
        Frames(1);
    }

    // What a ray straight down through (x, z) from high up hits first, or "" for nothing.
    std::string DownAt(float x, float z) {
        auto hit = physics.Raycast({x, 50, z}, {0, -1, 0});
        return hit ? hit->gameObject->name() : "";
    }
    // Where along x a ray at height y from far left first meets something (-1 for nothing).
    float LeftFaceAt(float y) {
        auto hit = physics.Raycast({-50, y, 0}, {1, 0, 0});
        return hit ? hit->point.x : -1.0f;
    }
};

struct FollowCase {
    const char* label;
    std::function<void(GameObject& carrier, GameObject& crate, GameObject& dock)> change;
    glm::vec2 nowAt;  // x, z where a downward ray hits the crate after the change
    float topY;       // height of the crate's top face there
};

void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.label;
}

class ColliderFollowTest : public ColliderSyncTest,
                           public ::testing::WithParamInterface<FollowCase> {};

TEST_P(ColliderFollowTest, TheChildColliderIsFoundWhereTheChangeAbovePutIt) {
    const FollowCase& c = GetParam();
    ASSERT_EQ(DownAt(0, 0), "Crate");
    c.change(*carrier, *crate, *dock);
    Frames(1);
    auto hit = physics.Raycast({c.nowAt.x, 50, c.nowAt.y}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject, crate);
    EXPECT_NEAR(hit->point.y, c.topY, 1e-3f);
    if (glm::length(c.nowAt) > 1.5f) {
        EXPECT_EQ(DownAt(0, 0), "") << "still found where it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderFollowTest,
    ::testing::Values(FollowCase{"carrier moved",
                                 [](GameObject& c, GameObject&, GameObject&) {
                                     c.transform().SetPosition({5, 1, 0});
                                 },
                                 {5, 0},
                                 3.5f},
                      FollowCase{
                          "carrier turned: the crate swings round it",
                          [](GameObject& c, GameObject&, GameObject&) {
                              c.transform().SetEulerAngles({0, 0, -90});  // local up is now +x
                          },
                          {2, 0},
                          0.5f},
                      FollowCase{"carrier scaled: the crate rises and grows",
                                 [](GameObject& c, GameObject&, GameObject&) {
                                     c.transform().SetLocalScale({2, 2, 2});
                                 },
                                 {0.9f, 0},
                                 5.0f},
                      FollowCase{"crate reparented under the dock, keeping its local place",
                                 [](GameObject&, GameObject& crate, GameObject& dock) {
                                     crate.SetParent(&dock, false);
                                 },
                                 {10, 0},
                                 2.5f},
                      FollowCase{"crate made a root where it is, then the carrier moved",
                                 [](GameObject& c, GameObject& crate, GameObject&) {
                                     crate.SetParent(nullptr);
                                     c.transform().SetPosition({-20, 0, 0});
                                 },
                                 {0, 0},
                                 2.5f},
                      FollowCase{"dock moved after the crate joined it",
                                 [](GameObject&, GameObject& crate, GameObject& dock) {
                                     crate.SetParent(&dock, false);
                                     dock.transform().SetPosition({-10, 0, 4});
                                 },
                                 {-10, 4},
                                 2.5f}));

TEST_F(ColliderSyncTest, ARaycastInTheSameFrameSeesTheMoveWhenQueriesSyncEachTime) {
    physics.SetQuerySync(PhysicsWorld::QuerySync::kEachQuery);
    ASSERT_EQ(DownAt(0, 0), "Crate");
    carrier->transform().SetPosition({3, 0, 0});
    EXPECT_EQ(DownAt(3, 0), "Crate");
    EXPECT_EQ(DownAt(0, 0), "");
    carrier->transform().SetPosition({0, 0, 0});  // and straight back
    EXPECT_EQ(DownAt(0, 0), "Crate");
}

TEST_F(ColliderSyncTest, ARaycastInTheNextStretchOfTheFrameSeesTheMove) {
    std::string seenInLateUpdate;
    carrier->AddComponent<Scripted>([&](Scripted& s) {
        s.onUpdate = [&](Scripted&) {
            DownAt(0, 0);  // this stretch has synced
            carrier->transform().SetPosition({4, 0, 0});
        };
        s.onLateUpdate = [&](Scripted&) { seenInLateUpdate = DownAt(4, 0); };
    });
    Frames(2);
    EXPECT_EQ(seenInLateUpdate, "Crate");
}

TEST_F(ColliderSyncTest, SizeAndCentreChangesAreSeenByTheNextQuery) {
    auto* box = crate->GetComponent<BoxCollider>();
    ASSERT_NEAR(LeftFaceAt(2), -0.5f, 1e-3f);
    box->SetSize({3, 1, 1});
    EXPECT_NEAR(LeftFaceAt(2), -1.5f, 1e-3f);
    box->SetCentre({1, 0, 0});
    EXPECT_NEAR(LeftFaceAt(2), -0.5f, 1e-3f);
}

TEST_F(ColliderSyncTest, ACollidersDisabledMovedAndEnabledAgainIsFoundWhereItNowIs) {
    auto* box = crate->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    carrier->transform().SetPosition({0, 0, 6});
    Frames(1);
    EXPECT_EQ(DownAt(0, 6), "");
    box->SetEnabled(true);
    EXPECT_EQ(DownAt(0, 6), "Crate");
    EXPECT_EQ(DownAt(0, 0), "");

    carrier->SetActive(false);
    carrier->transform().SetPosition({0, 0, -6});
    carrier->SetActive(true);
    EXPECT_EQ(DownAt(0, -6), "Crate");

    engine.Destroy(carrier);
    Frames(1);
    EXPECT_EQ(DownAt(0, -6), "");
}

TEST_F(ColliderSyncTest, CollidersThatDoNotMoveAreNotSyncedAgain) {
    Box("Wall", {0, 0, 20}, {4, 4, 1});
    Sphere("Ball", {0, 0, -20}, 1.0f);
    Frames(2);
    const std::uint64_t settled = physics.CollidersResynced();
    Frames(10);
    DownAt(0, 0);
    EXPECT_EQ(physics.CollidersResynced(), settled) << "nothing moved";

    carrier->transform().SetPosition({1, 0, 0});  // the crate moves, the wall and ball stay
    Frames(3);
    EXPECT_EQ(physics.CollidersResynced(), settled + 1);
    EXPECT_EQ(DownAt(1, 0), "Crate");

    crate->GetComponent<BoxCollider>()->SetSize({2, 1, 1});
    Frames(3);
    EXPECT_EQ(physics.CollidersResynced(), settled + 2);
}

// Squads of four part boxes under one root, as a soldier carries its body parts: a sync looks at
// the parts of the squads that moved and no others, and rays find those parts where they went.
class MovedSquadsTest : public ColliderSyncTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kSquads = 8;
    static constexpr float kSpacing = 6.0f;
    static constexpr float kStride = 4.0f;  // how far a moved squad goes along z

    std::vector<GameObject*> squads;

    void BuildSquads() {
        const char* parts[] = {"Head", "Torso", "LeftLeg", "RightLeg"};
        const glm::vec3 offsets[] = {{0, 3, 0}, {0, 2, 0}, {-0.6f, 0.5f, 0}, {0.6f, 0.5f, 0}};
        for (int i = 0; i < kSquads; ++i) {
            GameObject* root = engine.CreateObject("Squad");
            root->transform().SetPosition({20.0f + kSpacing * static_cast<float>(i), 0, 0});
            for (int p = 0; p < 4; ++p) {
                GameObject* part = engine.CreateObject(parts[p], root);
                part->transform().SetLocalPosition(offsets[p]);
                part->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            }
            squads.push_back(root);
        }
        Frames(2);
    }

    std::string AcrossAt(float x, float y, float z) {
        auto hit = physics.Raycast({x, y, z - 30}, {0, 0, 1});
        return hit ? hit->gameObject->name() : "";
    }
};

TEST_P(MovedSquadsTest, ASyncLooksAtTheMovedPartsOnlyAndRaysFindThemWhereTheyWent) {
    const int moved = GetParam();
    BuildSquads();
    const std::uint64_t settled = physics.CollidersResynced();
    for (int step = 1; step <= 2; ++step) {  // twice, with nothing reading the poses between
        for (int i = 0; i < moved; ++i) {
            squads[static_cast<std::size_t>(i)]->transform().Translate({0, 0, kStride});
        }
        Frames(1);
        EXPECT_EQ(physics.CollidersResynced(),
                  settled + static_cast<std::uint64_t>(4 * moved * step))
            << "after move " << step;
    }
    for (int i = 0; i < kSquads; ++i) {
        const float x = 20.0f + kSpacing * static_cast<float>(i);
        const float z = i < moved ? 2.0f * kStride : 0.0f;
        EXPECT_EQ(DownAt(x, z), "Head") << "squad " << i;
        EXPECT_EQ(AcrossAt(x - 0.6f, 0.5f, z), "LeftLeg") << "squad " << i;
        EXPECT_EQ(AcrossAt(x + 0.6f, 0.5f, z), "RightLeg") << "squad " << i;
        if (i < moved) {
            EXPECT_EQ(DownAt(x, 0), "") << "squad " << i << " still found where it was";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, MovedSquadsTest, ::testing::Values(0, 1, 3, 8));

// Steps refresh the boxes of awake bodies only; a resting body moved by hand and a static
// collider moved between steps must still be found where they went.
TEST_F(ColliderSyncTest, BoxesFollowMovesOfRestingBodiesAndStatics) {
    Ground();
    GameObject* ball = Sphere("Ball", {10, 0.5f, 10}, 0.5f);
    auto* body = ball->AddComponent<Rigidbody>();
    Simulate(4.0);
    ASSERT_TRUE(body->IsSleeping());
    ASSERT_EQ(DownAt(10, 10), "Ball");

    ball->transform().SetPosition({-10, 0.5f, 10});
    carrier->transform().SetPosition({10, 0, -10});
    Frames(1);
    EXPECT_EQ(DownAt(-10, 10), "Ball");
    EXPECT_EQ(DownAt(10, 10), "Ground");
    EXPECT_EQ(DownAt(10, -10), "Crate");
    Simulate(1.0);
    EXPECT_EQ(DownAt(-10, 10), "Ball");
}

TEST_F(ColliderSyncTest, ALayerChangeReachesTheContactFilterWithoutAMove) {
    physics.IgnoreLayerCollision(Layer::kEnemy, Layer::kDefault);
    GameObject* zone = Box("Zone", {0, 20, 0}, {2, 2, 2}, Layer::kEnemy, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = Sphere("Ball", {0, 20, 0}, 0.2f);
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    Frames(3);
    EXPECT_THAT(zoneLog->events, IsEmpty());

    zone->SetLayer(Layer::kDefault);
    Frames(3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter:Ball"));
}

}  // namespace
}  // namespace fo::test
