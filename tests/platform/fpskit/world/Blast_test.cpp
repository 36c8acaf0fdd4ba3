// The one explosion every explosive goes off through.

#include "platform/fpskit/Blast.h"
#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fo::test {
namespace {

// Each test sets off kit::Blast among soldiers, crates or nothing at all and checks what it
// returns, reports, damages, pushes or plays. SetUp listens to the shared explosion event and
// files each report by collider, while Grenade supplies the same radius and damage throughout, so
// the expected figures can be worked out by hand. Reports go out per collider, but damage is dealt
// per target, and the tests keep the two counts apart.
class BlastTest : public EnemyFixture {
protected:
    std::map<Collider*, int> reports;
    std::vector<std::string> sources;

    void SetUp() override {
        events->explosionHitEnemy.AddListener([this](const std::string& source, Collider& c) {
            // Counting by collider address makes a second report of the same collider show up as
            // 2.
            ++reports[&c];
            sources.push_back(source);
        });
    }

    // The damage falls in a straight line to nothing at the radius: 3 m from the centre it is 120
    // * (1 - 3 / 6) = 60.
    static kit::BlastSettings Grenade(glm::vec3 centre) {
        kit::BlastSettings blast;
        blast.centre = centre;
        blast.radius = 6.0f;
        blast.damage = 120.0f;
        blast.sourceName = "Grenade(Clone)";
        return blast;
    }

    static std::vector<Collider*> EnemyColliders(const kit::Soldier& soldier) {
        return soldier.gameObject().GetComponentsInChildren<Collider>();
    }
};

TEST_F(BlastTest, ReportsEveryEnemyColliderInReachOnceWithItsSource) {
    kit::Soldier* near = MakeSoldier({2.0f, 0.0f, 0.0f});
    kit::Soldier* far = MakeSoldier({4.0f, 0.0f, 0.0f});
    kit::Soldier* outside = MakeSoldier({12.0f, 0.0f, 0.0f});
    Target("Crate", {-2.0f, 0.5f, 0.0f}, glm::vec3(1.0f), Layer::kDefault);
    Frames(1);

    kit::Blast(engine, Grenade({0.0f, 0.5f, 0.0f}));

    std::size_t expected = 0;
    for (const kit::Soldier* s : {near, far}) {
        for (Collider* c : EnemyColliders(*s)) {
            EXPECT_EQ(reports[c], 1) << c->gameObject().Path();
            ++expected;
        }
    }
    EXPECT_EQ(expected, 8u);  // capsule, head, torso and legs of each
    for (Collider* c : EnemyColliders(*outside)) {
        // count() is used because reports[c] would insert an entry for the missing collider and
        // spoil the size check that follows.
        EXPECT_EQ(reports.count(c), 0u);
    }
    EXPECT_EQ(reports.size(), expected);  // the crate is not an enemy
    for (const std::string& source : sources) {
        EXPECT_EQ(source, "Grenade(Clone)");
    }
}

TEST_F(BlastTest, DamagesEachTargetOnceFallingWithDistance) {
    kit::Soldier* near = MakeSoldier({2.0f, 0.0f, 0.0f});
    kit::Soldier* far = MakeSoldier({4.0f, 0.0f, 0.0f});
    kit::Soldier* outside = MakeSoldier({12.0f, 0.0f, 0.0f});
    DamageTarget* crate = Target("Crate", {-3.0f, 0.5f, 0.0f}, glm::vec3(1.0f), Layer::kDefault);
    Frames(1);

    const int hit = kit::Blast(engine, Grenade({0.0f, 0.5f, 0.0f}));
    // Two soldiers and the crate. Each soldier has four colliders in reach, so counting colliders
    // would give 9.
    EXPECT_EQ(hit, 3);

    // Nearest collider of each soldier: its legs box, 0.33 m short of its feet's x.
    EXPECT_NEAR(100.0f - near->hitPoints, 120.0f * (1.0f - 1.67f / 6.0f), 0.5f);
    // At 2 - 0.33 = 1.67 m the near soldier loses about 86.6, at 3.67 m the far one about 46.6.
    // Both survive, so their hit points show the full amount of a single hit.
    EXPECT_NEAR(100.0f - far->hitPoints, 120.0f * (1.0f - 3.67f / 6.0f), 0.5f);
    EXPECT_FLOAT_EQ(outside->hitPoints, 100.0f);
    ASSERT_EQ(crate->hits.size(), 1u);
    const kit::DamageInfo& d = crate->hits[0];
    // The distance runs to the nearest face: the crate's centre is 3 m away and its half width
    // 0.5, which leaves 2.5 m and a damage of 70.
    EXPECT_NEAR(d.amount, 120.0f * (1.0f - 2.5f / 6.0f), 0.01f);
    EXPECT_EQ(d.kind, kit::DamageKind::Explosion);
    EXPECT_EQ(d.sourceName, "Grenade(Clone)");
    EXPECT_TRUE(d.fromPlayer);
    EXPECT_LT(d.direction.x, -0.9f);
}

TEST_F(BlastTest, PushesRigidBodiesAwayFromTheCentre) {
    GameObject* crate = Box("Crate", {0.0f, 0.5f, -3.0f}, glm::vec3(1.0f));
    auto* body = crate->AddComponent<Rigidbody>();
    GameObject* distant = Box("Distant", {0.0f, 0.5f, -20.0f}, glm::vec3(1.0f));
    auto* still = distant->AddComponent<Rigidbody>();
    Frames(5);

    // The centre lies at 0.3, below the crate's own centre at 0.5, so the push has an upward part
    // as well as one along negative z. The other crate, 20 m away, is well past the radius of 6.
    kit::Blast(engine, Grenade({0.0f, 0.3f, 0.0f}));
    Frames(3);
    EXPECT_LT(body->velocity().z, -1.0f);
    EXPECT_GT(body->velocity().y, 0.0f);
    EXPECT_NEAR(glm::length(still->velocity()), 0.0f, 0.05f);
}

TEST_F(BlastTest, MaskLimitsWhatItReaches) {
    kit::Soldier* soldier = MakeSoldier({2.0f, 0.0f, 0.0f});
    Frames(1);
    kit::BlastSettings blast = Grenade({0.0f, 0.5f, 0.0f});
    // Without the mask this soldier would be reported and hurt, as in the tests above; the mask
    // has to stop both.
    blast.mask = kAllLayers & ~MaskOf(Layer::kEnemy);
    EXPECT_EQ(kit::Blast(engine, blast), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_FLOAT_EQ(soldier->hitPoints, 100.0f);
}

TEST_F(BlastTest, PlaysTheExplosionAtTheCentre) {
    // Drops whatever was recorded earlier, so that the single start below belongs to the blast.
    // Nobody stands in reach: the sound must not depend on a hit.
    audioBackend.ClearEvents();
    kit::Blast(engine, Grenade({3.0f, 0.5f, 1.0f}));
    const auto starts = audioBackend.Events(AudioEventKind::Start);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "Explosion");
    EXPECT_FLOAT_EQ(starts[0].position.x, 3.0f);
    // Heard as loud as the player's gun (whose clip is as loud, see ClipLibrary) across the
    // fight, not falling off from two metres as a footstep does.
    EXPECT_GE(starts[0].fullVolumeDistance, 20.0f);
}

// A plain TEST with a bare engine, because the fixture used above brings a physics world with it.
TEST(BlastWithoutPhysics, WarnsAndReachesNothing) {
    LogCapture log;
    DeterministicClock clock;
    Engine engine{clock};
    kit::BlastSettings blast;
    blast.sourceName = "RPG";
    EXPECT_EQ(kit::Blast(engine, blast), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "blast of \"RPG\" with no physics world"));
}

}  // namespace
}  // namespace fo::test
