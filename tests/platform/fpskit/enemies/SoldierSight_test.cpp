// What soldiers see: the cone every frame, the line-of-sight ray on an interval.

#include "platform/fpskit/enemies/EnemyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fo::test {
namespace {

// Soldiers that never hit, so no shot casts a line-of-fire ray and every ray counted is one
// of sight.
kit::SoldierSettings NeverHits() {
    kit::SoldierSettings s;
    s.hitChance = 0.0f;
    return s;
}

class SoldierSight : public EnemyFixture {
protected:
    // Frames until the soldier casts its next ray (at most `limit`); the frames it took.
    int FramesUntilNextRay(const kit::Soldier& soldier, int limit) {
        const int before = soldier.SightRaysCast();
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (soldier.SightRaysCast() != before) {
                return frame;
            }
        }
        return limit + 1;
    }
};

TEST_F(SoldierSight, KeepsTheRaysAnswerForTheIntervalThenCastsAgain) {
    MakePlayerTarget({0.0f, 0.0f, 10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f}, 0.0f, NeverHits());
    soldier->sightCheckInterval = 0.2f;  // ten frames
    Frames(1);
    EXPECT_EQ(soldier->SightRaysCast(), 1);
    EXPECT_TRUE(soldier->CanSeePlayer());
    // The first repeat comes within one interval, spread by where the soldier stands.
    ASSERT_LE(FramesUntilNextRay(*soldier, 10), 10);

    // A wall rises in between: the kept answer holds until the interval is over.
    Box("Wall", {0.0f, 1.5f, 5.0f}, {6.0f, 3.0f, 0.3f});
    const int rays = soldier->SightRaysCast();
    Frames(8);
    EXPECT_EQ(soldier->SightRaysCast(), rays);
    EXPECT_TRUE(soldier->CanSeePlayer());
    Frames(3);
    EXPECT_EQ(soldier->SightRaysCast(), rays + 1);
    EXPECT_FALSE(soldier->CanSeePlayer());
}

TEST_F(SoldierSight, AZeroIntervalCastsEveryFrame) {
    MakePlayerTarget({0.0f, 0.0f, 10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f}, 0.0f, NeverHits());
    soldier->sightCheckInterval = 0.0f;
    Frames(12);
    EXPECT_EQ(soldier->SightRaysCast(), 12);
}

TEST_F(SoldierSight, ACrowdSpreadsItsRaysOverTheInterval) {
    MakePlayerTarget({0.0f, 0.0f, 12.0f});
    std::vector<kit::Soldier*> crowd;
    for (int i = 0; i < 20; ++i) {
        crowd.push_back(MakeSoldier({static_cast<float>(i) - 9.5f, 0.0f, 0.0f}, 0.0f, NeverHits()));
    }
    auto raysCast = [&crowd] {
        int total = 0;
        for (const kit::Soldier* soldier : crowd) {
            total += soldier->SightRaysCast();
        }
        return total;
    };
    Frames(1);  // everyone looks at once on its first frame
    ASSERT_EQ(raysCast(), 20);

    // The default interval is five frames: over the next five each soldier looks once, never
    // the whole crowd in one frame.
    int busiest = 0;
    int framesWithRays = 0;
    for (int frame = 0; frame < 5; ++frame) {
        const int before = raysCast();
        Frames(1);
        const int cast = raysCast() - before;
        busiest = std::max(busiest, cast);
        framesWithRays += cast > 0 ? 1 : 0;
    }
    EXPECT_EQ(raysCast(), 40);
    EXPECT_LE(busiest, 10);
    EXPECT_GE(framesWithRays, 3);
}

TEST_F(SoldierSight, APlayerLeavingTheConeIsUnseenAtOnceAndReenteringLooksAgain) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f}, 0.0f, NeverHits());
    soldier->sightCheckInterval = 5.0f;  // the kept answer would outlast the test
    Frames(2);
    ASSERT_TRUE(soldier->CanSeePlayer());

    player->transform().SetPosition({0.0f, 0.02f, -10.0f});  // behind the soldier
    Frames(1);
    EXPECT_FALSE(soldier->CanSeePlayer());

    // Back in front, but behind a wall now: a fresh ray, not the answer from before.
    Box("Wall", {0.0f, 1.5f, 5.0f}, {6.0f, 3.0f, 0.3f});
    player->transform().SetPosition({0.0f, 0.02f, 10.0f});
    const int rays = soldier->SightRaysCast();
    Frames(1);
    EXPECT_EQ(soldier->SightRaysCast(), rays + 1);
    EXPECT_FALSE(soldier->CanSeePlayer());
}

TEST_F(SoldierSight, ShotByThePlayerLooksAgainAtOnce) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f}, 0.0f, NeverHits());
    soldier->sightCheckInterval = 5.0f;
    Frames(2);
    ASSERT_TRUE(soldier->CanSeePlayer());

    Box("Wall", {0.0f, 1.5f, 5.0f}, {6.0f, 3.0f, 0.3f});
    Frames(1);
    EXPECT_TRUE(soldier->CanSeePlayer());  // the kept answer
    Part(*soldier, "Torso")->ApplyDamage(PlayerBullet(10.0f, &player->gameObject()));
    Frames(1);
    EXPECT_FALSE(soldier->CanSeePlayer());
}

TEST_F(SoldierSight, AShotChecksItsLineOfFireAfreshAndThatAnswerServesSightToo) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});  // sure shots
    soldier->sightCheckInterval = 5.0f;
    Frames(2);
    ASSERT_TRUE(soldier->CanSeePlayer());
    const int rays = soldier->SightRaysCast();

    // A wall between them, unseen by the kept answer: the shot still does not pass it.
    Box("Wall", {0.0f, 1.5f, 5.0f}, {6.0f, 3.0f, 0.3f});
    Seconds(1.0);
    EXPECT_GE(soldier->ShotsFired(), 1);
    EXPECT_TRUE(player->hits.empty());
    EXPECT_EQ(soldier->SightRaysCast(), rays + 1);
    EXPECT_FALSE(soldier->CanSeePlayer());
}

}  // namespace
}  // namespace fo::test
