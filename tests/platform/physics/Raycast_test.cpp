/*
 * Casts rays along +Z and checks which collider is reported, how far away and with what normal.
 * Many cases use one helper with a fixed origin and direction and vary length, layer mask and
 * trigger flag; others call the world directly for lists, ignored objects and other shapes.
 * Queries read transforms lazily, so the cases with moved objects depend on whether an earlier
 * cast in the same phase has already read them. Destroyed objects are checked after a frame, while
 * disabling, deactivating and resizing must show in the next cast.
 */
#include "platform/physics/PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"

#include <gmock/gmock.h>

namespace fo::test {
namespace {

using ::testing::ElementsAre;

// A ray from (0, 1, 0) along +Z crosses, in order: a trigger whose near face is at z = 2.5,
// a default-layer box at 4.5, an enemy box at 9.5. A player box sits behind the origin.
class RaycastTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Zone", {0, 1, 3}, {1, 1, 1}, Layer::kDefault, true);
        Box("Crate", {0, 1, 5}, {1, 1, 1});
        Box("Soldier", {0, 1, 10}, {1, 1, 1}, Layer::kEnemy);
        Box("Player", {0, 1, -5}, {1, 1, 1}, Layer::kPlayer);
    }
    std::optional<RaycastHit> Cast(float maxDistance, LayerMask mask, bool triggers = false) {
        return physics.Raycast({0, 1, 0}, {0, 0, 1}, maxDistance, mask, triggers);
    }
};

struct RayCase {
    const char* label;
    float maxDistance;
    LayerMask mask;
    bool hitTriggers;
    const char* expected;  // null: no hit
    float distance;
};

TEST_F(RaycastTest, HonoursLayerMaskDistanceAndTriggers) {
    const float inf = PhysicsWorld::kInfinity;
    const RayCase cases[] = {
        {"everything", inf, kAllLayers, false, "Crate", 4.5f},
        {"enemy layer only", inf, MaskOf(Layer::kEnemy), false, "Soldier", 9.5f},
        {"short of the crate", 4.4f, kAllLayers, false, nullptr, 0},
        {"just reaching the crate", 4.6f, kAllLayers, false, "Crate", 4.5f},
        {"enemy beyond reach", 9.0f, MaskOf(Layer::kEnemy), false, nullptr, 0},
        {"triggers asked for", inf, kAllLayers, true, "Zone", 2.5f},
        {"trigger layer masked out", inf, MaskOf(Layer::kEnemy), true, "Soldier", 9.5f},
        {"player is behind", inf, MaskOf(Layer::kPlayer), false, nullptr, 0},
        {"empty mask", inf, 0u, true, nullptr, 0},
        {"zero distance", 0.0f, kAllLayers, false, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto hit = Cast(c.maxDistance, c.mask, c.hitTriggers);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject->name(), c.expected);
        // The object in the hit must be the one that owns the collider, so the two fields cannot
        // disagree.
        EXPECT_EQ(&hit->collider->gameObject(), hit->gameObject);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The ray starts at z = 0 with a unit direction, so the z of the hit point equals the
        // distance.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-2f);
    }
}

TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst) {
    auto hits = physics.RaycastAll({0, 1, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, kAllLayers, true);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) {
        names.push_back(h.gameObject->name());
    }
    EXPECT_THAT(names, ElementsAre("Zone", "Crate", "Soldier"));
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-3f);
}

TEST_F(RaycastTest, RaycastIgnoringPassesOverTheObjectAndWhatIsBelowIt) {
    // The crate carries a plank nearer the origin; the soldier a visor nearer than itself.
    GameObject* plank = Box("Plank", {0, 1, 2}, {0.5f, 0.5f, 0.2f});
    GameObject* visor = Box("Visor", {0, 1, 9}, {0.5f, 0.5f, 0.2f});
    // The expected hits need SetParent to keep world positions: the plank's near face stays at z =
    // 1.9 and the visor's at 8.9. Read as local offsets, the plank would land at (0, 2, 7), above
    // the ray.
    plank->SetParent(engine.Find("Crate"));
    visor->SetParent(engine.Find("Soldier"));
    const auto object = [&](const std::string& name) {
        return name == "Plank" ? plank : name == "Visor" ? visor : engine.Find(name);
    };
    const struct {
        const char* ignored;
        const char* expected;  // null: no hit
    } cases[] = {
        {"Zone", "Plank"},  {"Plank", "Crate"},  {"Crate", "Visor"},
        {"Visor", "Plank"}, {"Player", "Plank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ignored);
        auto hit = physics.RaycastIgnoring({0, 1, 0}, {0, 0, 1}, PhysicsWorld::kInfinity,
                                           *object(c.ignored));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject->name(), c.expected);
    }
    // Destroying the crate takes its plank along. The zone is a trigger and the player is behind,
    // so nothing else can stop the ray.
    engine.Destroy(engine.Find("Crate"));
    Frames(1);
    EXPECT_FALSE(
        physics
            .RaycastIgnoring({0, 1, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, *engine.Find("Soldier"))
            .has_value())
        << "the soldier and its visor are all that is left on the way";
}

TEST_F(RaycastTest, DefaultMaskLeavesOutIgnoreRaycast) {
    // A grenade in flight sits on "Ignore Raycast" between the origin and the crate.
    Box("Grenade", {0, 1, 1.5f}, {0.2f, 0.2f, 0.2f}, Layer::kIgnoreRaycast);
    auto hit = physics.Raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Crate");
    for (const RaycastHit& h : physics.RaycastAll({0, 1, 0}, {0, 0, 1})) {
        EXPECT_NE(h.gameObject->name(), "Grenade");
    }
    EXPECT_EQ(Cast(PhysicsWorld::kInfinity, kAllLayers)->gameObject->name(), "Grenade")
        << "a mask that asks for it still hits it";
}

TEST_F(RaycastTest, InactiveDisabledAndDestroyedCollidersAreNeverHit) {
    engine.Find("Crate")->SetActive(false);
    EXPECT_EQ(Cast(PhysicsWorld::kInfinity, kAllLayers)->gameObject->name(), "Soldier");

    // The object is made active again first, so that the next miss can come only from the disabled
    // component.
    engine.Find("Crate")->SetActive(true);
    engine.Find("Crate")->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Cast(PhysicsWorld::kInfinity, kAllLayers)->gameObject->name(), "Soldier");

    engine.Destroy(engine.Find("Soldier"));
    Frames(1);
    EXPECT_FALSE(Cast(PhysicsWorld::kInfinity, kAllLayers).has_value());
    // The disabled crate and the destroyed soldier are no longer counted.
    EXPECT_EQ(physics.ColliderCount(), 2u);  // the zone and the player
}

TEST_F(RaycastTest, SeesObjectsMovedSinceTheLastStep) {
    // No cast has run yet in this phase, so the first one picks up the move without a frame or an
    // explicit sync.
    engine.Find("Crate")->transform().SetPosition({0, 1, 20});
    EXPECT_EQ(Cast(PhysicsWorld::kInfinity, kAllLayers)->gameObject->name(), "Soldier");
}

TEST_F(RaycastTest, ByDefaultTransformsAreReadOncePerFramePhase) {
    const float inf = PhysicsWorld::kInfinity;
    // This cast uses up the phase's one reading of the transforms, which is why the move after it
    // stays unseen until a new frame.
    EXPECT_EQ(Cast(inf, kAllLayers)->gameObject->name(), "Crate");
    engine.Find("Crate")->transform().SetPosition({0, 1, 20});
    EXPECT_EQ(Cast(inf, kAllLayers)->gameObject->name(), "Crate");  // same phase: as it was
    Frames(1);
    EXPECT_EQ(Cast(inf, kAllLayers)->gameObject->name(), "Soldier");

    physics.SetQuerySync(PhysicsWorld::QuerySync::kEachQuery);
    // Still in the phase of the cast above, so the move back is seen only because each query now
    // reads the transforms.
    engine.Find("Crate")->transform().SetPosition({0, 1, 5});
    EXPECT_EQ(Cast(inf, kAllLayers)->gameObject->name(), "Crate");

    physics.SetQuerySync(PhysicsWorld::QuerySync::kManual);
    engine.Find("Crate")->transform().SetPosition({0, 1, 20});
    EXPECT_EQ(Cast(inf, kAllLayers)->gameObject->name(), "Crate");  // until told
    physics.SyncTransforms();
    EXPECT_EQ(Cast(inf, kAllLayers)->gameObject->name(), "Soldier");
}

TEST_F(RaycastTest, ShapeChangesShowAtOnceWithinAPhase) {
    // The first cast spends the phase's transform reading, so the new size has to reach the world
    // by its own route. A depth of 3 puts the near face at 5 - 1.5 = 3.5.
    EXPECT_NEAR(Cast(PhysicsWorld::kInfinity, kAllLayers)->distance, 4.5f, 1e-3f);
    engine.Find("Crate")->GetComponent<BoxCollider>()->SetSize({1, 1, 3});
    EXPECT_NEAR(Cast(PhysicsWorld::kInfinity, kAllLayers)->distance, 3.5f, 1e-3f);
}

TEST_F(RaycastTest, ScaleGrowsTheShape) {
    engine.Find("Crate")->transform().SetLocalScale({1, 1, 3});  // near face now at z = 3.5
    EXPECT_NEAR(Cast(PhysicsWorld::kInfinity, kAllLayers)->distance, 3.5f, 1e-3f);
}

TEST_F(RaycastTest, IgnoresTheColliderTheRayStartsIn) {
    // The ray starts at the crate's centre. The soldier's near face at z = 9.5 is then 4.5 away.
    auto hit = physics.Raycast({0, 1, 5}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), "Soldier");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST_F(RaycastTest, NormalisesTheDirectionAndRefusesAZeroOne) {
    // A direction of length 7 must still give the distance in world units, not in multiples of the
    // vector. A zero vector has no direction, so it gives no hit.
    auto hit = physics.Raycast({0, 1, 0}, {0, 0, 7});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_FALSE(physics.Raycast({0, 1, 0}, {0, 0, 0}).has_value());
}

struct ShapeCase {
    const char* label;
    float rayHeight;  // the ray runs along +Z at this height, x = 0
    float distance;   // to the shape centred at z = 5, y = 0
    glm::vec3 normal;
};

TEST_F(PhysicsTest, RaysHitEachShapeWhereItsSurfaceIs) {
    GameObject* target = engine.CreateObject("Target");
    target->transform().SetPosition({0, 0, 5});
    // A failed ASSERT in here returns from the lambda only, so the remaining shapes are still
    // checked.
    auto check = [&](const ShapeCase& c) {
        SCOPED_TRACE(c.label);
        auto hit = physics.Raycast({0, c.rayHeight, 0}, {0, 0, 1});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // Both normals have unit length, so a dot product of 1 means they point the same way.
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-4f);
    };

    auto* sphere = target->AddComponent<SphereCollider>();
    sphere->SetRadius(1.0f);
    check({"sphere, dead centre", 0.0f, 4.0f, {0, 0, -1}});
    // At height 0.6 on a unit sphere the half chord is sqrt(1 - 0.36) = 0.8, so the ray enters at
    // z = 4.2 with the normal (0, 0.6, -0.8).
    check({"sphere, off centre", 0.6f, 5.0f - 0.8f, {0, 0.6f, -0.8f}});
    EXPECT_FALSE(physics.Raycast({0, 1.01f, 0}, {0, 0, 1}).has_value());
    // Disabled rather than removed: the same target carries the next shape, and the sphere would
    // otherwise be hit first.
    sphere->SetEnabled(false);

    target->AddComponent<CapsuleCollider>();  // radius 0.5, height 2: core from y -0.5 to 0.5
    check({"capsule side", 0.3f, 4.5f, {0, 0, -1}});
    // Height 0.8 is 0.3 above the core's end. With radius 0.5 the cap is entered sqrt(0.25 - 0.09)
    // = 0.4 before the centre, and the normal is (0.3, -0.4) / 0.5 in y and z.
    check({"capsule cap", 0.8f, 5.0f - 0.4f, {0, 0.6f, -0.8f}});
    EXPECT_FALSE(physics.Raycast({0, 1.01f, 0}, {0, 0, 1}).has_value());
    target->GetComponent<CapsuleCollider>()->SetEnabled(false);

    // Turning the target 30 degrees about y swings the front normal from (0, 0, -1) to (-sin 30,
    // 0, -cos 30).
    target->transform().SetEulerAngles({0, 30, 0});
    target->AddComponent<BoxCollider>();
    // The turned front face: 0.5 / cos 30 nearer than the centre along the ray.
    check({"turned box", 0.0f, 5.0f - 0.5f / 0.8660254f, {-0.5f, 0, -0.8660254f}});
}

TEST_F(PhysicsTest, RaycastNamesTheChildColliderOfABody) {
    GameObject* soldier = engine.CreateObject("Soldier");
    soldier->transform().SetPosition({0, 0, 5});
    auto* body = soldier->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    GameObject* head = engine.CreateObject("Head", soldier);
    head->SetLayer(Layer::kEnemy);
    head->transform().SetLocalPosition({0, 2, 0});
    head->AddComponent<SphereCollider>()->SetRadius(0.25f);
    soldier->AddComponent<BoxCollider>();  // the torso, on the default layer

    // The head's centre is at (0, 2, 5), so its surface is 5 - 0.25 = 4.75 away. The hit names the
    // child that owns the collider, but the body found on its parent.
    auto headHit = physics.Raycast({0, 2, 0}, {0, 0, 1}, 100, MaskOf(Layer::kEnemy));
    ASSERT_TRUE(headHit.has_value());
    EXPECT_EQ(headHit->gameObject, head);
    EXPECT_EQ(headHit->rigidbody, body);
    EXPECT_NEAR(headHit->distance, 4.75f, 1e-3f);

    auto torsoHit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(torsoHit.has_value());
    EXPECT_EQ(torsoHit->gameObject, soldier);
    // The mask is tested against the collider's own layer, not the body's. The head is on the
    // enemy layer and the torso ends at y = 0.5, so this ray finds nothing.
    EXPECT_FALSE(physics.Raycast({0, 2, 0}, {0, 0, 1}, 100, MaskOf(Layer::kDefault)).has_value());
}

}  // namespace
}  // namespace fo::test
