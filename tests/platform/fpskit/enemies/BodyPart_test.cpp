// Body parts: damage multipliers, where bullets land on a soldier, and the head-shot rule.

#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/fpskit/enemies/SoldierFactory.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

using kit::DamageKind;

class BodyPartTest : public EnemyFixture {
protected:
    // Both fields are written by the listener in SetUp and so reflect the headShot event, not the
    // state of a soldier.
    int headShots = 0;
    kit::Soldier* lastHeadShot = nullptr;

    void SetUp() override {
        // The events object already exists here, since KitFixture's constructor creates it before
        // SetUp runs.
        events->headShot.AddListener([this](kit::Soldier& s) {
            ++headShots;
            lastHeadShot = &s;
        });
    }

    // An attacker standing `distance` in front of the soldier's head.
    GameObject* AttackerAt(const kit::Soldier& soldier, float distance) {
        GameObject* attacker = engine.CreateObject("Shooter");
        // Measured from the head itself rather than the feet, so a case's distance is exactly the
        // gap between head and attacker, whatever the head's height or the small lift MakeSoldier
        // adds.
        const glm::vec3 head = soldier.gameObject().FindChild("Head")->transform().Position();
        attacker->transform().SetPosition(head + glm::vec3(0.0f, 0.0f, distance));
        return attacker;
    }
};

// Each rejected case breaks one condition of the first, accepted one: distance, kind, shooter,
// lethality or a known attacker. The pair 14.9 and 15.0 pins the limit as exclusive.
TEST_F(BodyPartTest, HeadShotRule) {
    struct Case {
        const char* what;
        float distance;
        DamageKind kind;
        bool fromPlayer;
        bool lethal;
        bool withAttacker;
        int expected;
    };
    const Case cases[] = {
        {"lethal bullet up close", 5.0f, DamageKind::Bullet, true, true, true, 1},
        {"just inside 15 units", 14.9f, DamageKind::Bullet, true, true, true, 1},
        {"at 15 units", 15.0f, DamageKind::Bullet, true, true, true, 0},
        {"from afar", 40.0f, DamageKind::Bullet, true, true, true, 0},
        {"an explosion", 2.0f, DamageKind::Explosion, true, true, true, 0},
        {"not the player's", 5.0f, DamageKind::Bullet, false, true, true, 0},
        {"not lethal", 5.0f, DamageKind::Bullet, true, false, true, 0},
        {"no attacker to measure", 5.0f, DamageKind::Bullet, true, true, false, 0},
    };
    // Earlier soldiers stay in the world, dead or alive, so each case gets a new one 3 units
    // further along x.
    float x = 0.0f;
    for (const Case& c : cases) {
        // The counter belongs to the fixture, so without this reset a head shot from an earlier
        // case would be counted again.
        headShots = 0;
        kit::Soldier* soldier = MakeSoldier({x, 0.0f, 0.0f});
        x += 3.0f;
        // A soldier has 100 hit points. A bullet of 10 to the head costs 25 and leaves it alive,
        // while 100 kills even as an explosion, which gets no head multiplier.
        kit::DamageInfo hit =
            PlayerBullet(c.lethal ? 100.0f : 10.0f,
                         c.withAttacker ? AttackerAt(*soldier, c.distance) : nullptr, c.kind);
        hit.fromPlayer = c.fromPlayer;
        Part(*soldier, "Head")->ApplyDamage(hit);
        EXPECT_EQ(headShots, c.expected) << c.what;
        // Checked beside the count, so a case expecting no head shot cannot pass merely because
        // the soldier survived when it should have died.
        EXPECT_EQ(soldier->IsDead(), c.lethal) << c.what;
    }
}

// What the player's hits report for the crosshair's mark: one report per hit on a living
// soldier, through a part or on the soldier itself, none for others' shots or a corpse.
TEST_F(BodyPartTest, ThePlayersHitsAreReportedByKind) {
    using Kind = kit::EnemyHitKind;
    std::vector<Kind> reports;
    events->enemyHitByPlayer.AddListener([&](Kind kind) { reports.push_back(kind); });
    struct Case {
        const char* what;
        const char* part;  // null: the soldier itself
        float damage;
        bool fromPlayer;
        // The full list of reports in order; empty means that the hit must stay silent.
        std::vector<Kind> expected;
    };
    const Case cases[] = {
        {"a wound", "Torso", 10.0f, true, {Kind::Hit}},
        {"a kill", "Torso", 500.0f, true, {Kind::Kill}},
        {"a head shot", "Head", 500.0f, true, {Kind::HeadShot}},
        {"a kill on the soldier", nullptr, 500.0f, true, {Kind::Kill}},
        {"a wound on the soldier", nullptr, 10.0f, true, {Kind::Hit}},
        {"another's shot", "Torso", 500.0f, false, {}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        reports.clear();
        kit::Soldier* soldier = MakeSoldier({x, 0.0f, 0.0f});
        x += 3.0f;
        kit::DamageInfo hit =
            PlayerBullet(c.damage, AttackerAt(*soldier, 5.0f), DamageKind::Bullet);
        hit.fromPlayer = c.fromPlayer;
        // BodyPart and Soldier are separate types that share the Damageable base, so both branches
        // are cast to it to give the conditional a single type.
        kit::Damageable* target = c.part ? static_cast<kit::Damageable*>(Part(*soldier, c.part))
                                         : static_cast<kit::Damageable*>(soldier);
        target->ApplyDamage(hit);
        // Compares the whole list, so a lethal head shot must report HeadShot alone, not Kill as
        // well.
        EXPECT_EQ(reports, c.expected) << c.what;
        reports.clear();
        target->ApplyDamage(hit);  // again, at whatever is left
        // The 10-point wounds leave the soldier with 80 of 100 after two hits, so nothing is
        // checked for them here. In the 500-point cases the first hit already killed.
        if (soldier->IsDead()) {
            EXPECT_TRUE(reports.empty()) << c.what << ": a corpse takes no marks";
        }
    }
}

// Hits the dead head twice more, once in the same frame as the kill and once a frame later, so the
// count can't depend on a frame passing in between.
TEST_F(BodyPartTest, HeadShotCountedOnceEvenWhenTheDeadHeadIsHitAgain) {
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    GameObject* shooter = AttackerAt(*soldier, 5.0f);
    kit::BodyPart* head = Part(*soldier, "Head");
    head->ApplyDamage(PlayerBullet(100.0f, shooter));
    head->ApplyDamage(PlayerBullet(100.0f, shooter));
    Frames(1);
    head->ApplyDamage(PlayerBullet(100.0f, shooter));
    EXPECT_EQ(headShots, 1);
    EXPECT_EQ(lastHeadShot, soldier);
    // The part keeps its own mark that the head shot was counted, and it is still set after the
    // later hits.
    EXPECT_TRUE(head->headShotCounted());
}

TEST_F(BodyPartTest, AShotAtACorpsesHeadIsNoHeadShot) {
    // Killed by a body shot, the corpse lies for 10 s: its head must not farm head shots.
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    GameObject* shooter = AttackerAt(*soldier, 5.0f);
    Part(*soldier, "Torso")->ApplyDamage(PlayerBullet(200.0f, shooter));
    ASSERT_TRUE(soldier->IsDead());
    kit::BodyPart* head = Part(*soldier, "Head");
    // One shot straight after the death and one a second later. Either would qualify by distance,
    // kind and shooter; what rules them out is that the soldier was already dead.
    head->ApplyDamage(PlayerBullet(100.0f, shooter));
    Seconds(1.0);
    head->ApplyDamage(PlayerBullet(100.0f, shooter));
    EXPECT_EQ(headShots, 0);
    // Refused hits must leave the mark unset too, so it tells a counted head shot from a mere hit
    // on the head.
    EXPECT_FALSE(head->headShotCounted());
}

// Two kills that raise no event for different reasons: the first goes through the torso, the
// second through a head whose sound has been removed.
TEST_F(BodyPartTest, HeadShotNeedsThePartsHeadShotSound) {
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    GameObject* shooter = AttackerAt(*soldier, 5.0f);
    Part(*soldier, "Torso")->ApplyDamage(PlayerBullet(200.0f, shooter));
    EXPECT_TRUE(soldier->IsDead());
    EXPECT_EQ(headShots, 0);

    kit::Soldier* other = MakeSoldier({3.0f, 0.0f, 0.0f});
    kit::BodyPart* head = Part(*other, "Head");
    // Cleared on this one part after the soldier is built. The shot still kills, since the sound
    // decides whether a head shot is counted, not how much damage is done.
    head->headShotSound = nullptr;
    head->ApplyDamage(PlayerBullet(100.0f, AttackerAt(*other, 5.0f)));
    EXPECT_TRUE(other->IsDead());
    EXPECT_EQ(headShots, 0);
}

TEST_F(BodyPartTest, HeadShotPlaysItsSound) {
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    // Drops whatever was recorded while the soldier was being set up, so the starts read below
    // come from the shot.
    audioBackend.ClearEvents();
    Part(*soldier, "Head")->ApplyDamage(PlayerBullet(100.0f, AttackerAt(*soldier, 5.0f)));
    int heard = 0;
    for (const AudioEvent& e : audioBackend.Events(AudioEventKind::Start)) {
        // Filtered by clip name, because the same shot may start other sounds as well.
        heard += e.clip == "HeadShot" ? 1 : 0;
    }
    EXPECT_EQ(heard, 1);
}

// A bullet of 10 costs 25 at the head, 10 at the torso and 6 at the legs, so the factors are 2.5,
// 1 and 0.6. An explosion of 10 costs 10 wherever it lands.
TEST_F(BodyPartTest, MultipliersScaleBulletsButNotExplosions) {
    struct Case {
        const char* part;
        DamageKind kind;
        float lost;
    };
    const Case cases[] = {
        {"Head", DamageKind::Bullet, 25.0f},    {"Torso", DamageKind::Bullet, 10.0f},
        {"Legs", DamageKind::Bullet, 6.0f},     {"Head", DamageKind::Explosion, 10.0f},
        {"Legs", DamageKind::Explosion, 10.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        kit::Soldier* soldier = MakeSoldier({x, 0.0f, 0.0f});
        x += 3.0f;
        Part(*soldier, c.part)->ApplyDamage(PlayerBullet(10.0f, nullptr, c.kind));
        // Loss is taken from the full 100 hit points, which works because each case hits a new
        // soldier once.
        EXPECT_FLOAT_EQ(100.0f - soldier->hitPoints, c.lost) << c.part;
    }
}

// Shoots level rays at the soldier from the front, one side and behind, so a part that covered its
// height from one direction alone would be caught.
TEST_F(BodyPartTest, BulletsMeetTheBodyPartAtTheirHeight) {
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    Frames(1);
    struct Case {
        float height;
        const char* part;
    };
    const Case cases[] = {{1.7f, "Head"}, {1.79f, "Head"}, {1.2f, "Torso"}, {0.3f, "Legs"}};
    for (const Case& c : cases) {
        for (const glm::vec3 from :
             {glm::vec3(0, 0, 10), glm::vec3(10, 0, 0), glm::vec3(0, 0, -10)}) {
            // The height is added to the origin but not to the direction, which keeps the ray
            // horizontal. The direction is 10 long and the range 20, enough to cross the soldier
            // from any of the three sides.
            auto hit = physics.Raycast(from + glm::vec3(0.0f, c.height, 0.0f), -from, 20.0f);
            ASSERT_TRUE(hit.has_value()) << c.part;
            EXPECT_EQ(hit->gameObject->name(), c.part) << "at " << c.height;
            EXPECT_EQ(hit->gameObject->layer(), Layer::kEnemy);
            // The Damageable sits on the object that was hit, so a gun can damage it without
            // searching up the hierarchy for the soldier.
            EXPECT_NE(hit->gameObject->GetComponent<kit::Damageable>(), nullptr);
        }
    }
    EXPECT_NE(soldier, nullptr);
}

// The part hangs on a plain box with no soldier above it. Two hits must give one warning, so a
// loose part under steady fire doesn't flood the log.
TEST_F(BodyPartTest, APartWithoutASoldierWarnsAndIgnoresDamage) {
    GameObject* loose = Box("Loose", {0.0f, 1.0f, 5.0f}, glm::vec3(0.5f), Layer::kEnemy);
    auto* part = loose->AddComponent<kit::BodyPart>(kit::BodyPartKind::Torso, 1.0f);
    part->ApplyDamage(PlayerBullet(10.0f, nullptr));
    part->ApplyDamage(PlayerBullet(10.0f, nullptr));
    EXPECT_EQ(log.Count("has no Soldier"), 1);
    EXPECT_EQ(part->soldier(), nullptr);
}

}  // namespace
}  // namespace fo::test
