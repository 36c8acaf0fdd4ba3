// Soldiers finding, hunting and shooting the player.

#include "platform/fpskit/enemies/EnemyDifficulty.h"
#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/fpskit/player/Player.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

using kit::SoldierState;

// Difficulties 0, 1 and 3 replace the configured 4 with 1.5, 6 and 9. Difficulty 2 is tried with
// both 4 and 9 to show that it passes the value through rather than returning a constant, and 7,
// which has no entry of its own, does the same.
TEST(EnemyShotDamage, EasyAndMediumOverrideHardKeepsTheConfiguredDamage) {
    struct Case {
        int difficulty;
        float configured;
        float expected;
    };
    const Case cases[] = {
        {0, 4.0f, 1.5f}, {1, 4.0f, 6.0f}, {2, 4.0f, 4.0f},
        {2, 9.0f, 9.0f}, {3, 4.0f, 9.0f}, {7, 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(kit::EnemyShotDamage(c.difficulty, c.configured), c.expected)
            << "difficulty " << c.difficulty;
    }
}

class SoldierAttack : public EnemyFixture {};

// One run of the parameterised test: the stored difficulty and the damage each shot must then do.
struct DifficultyCase {
    int difficulty;
    float damage;
};

// EnemyFixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SoldierDifficulty : public EnemyFixture,
                          public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(SoldierDifficulty, HuntsThePlayerFromAfarAndHitsWithTheDifficultysDamage) {
    // Stored before the soldier is made, since its AttackDamage is checked right after creation,
    // before a single frame has run.
    store.SetInt("Difficulty", GetParam().difficulty);
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 26.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    ASSERT_NE(soldier, nullptr);
    EXPECT_FLOAT_EQ(soldier->AttackDamage(), GetParam().damage);

    // Seen at 26 m, beyond the 18 m attack range: the soldier closes in first.
    Frames(5);
    EXPECT_TRUE(soldier->CanSeePlayer());
    EXPECT_EQ(soldier->state(), SoldierState::Hunt);
    EXPECT_TRUE(player->hits.empty());

    // Closing from 26 m to 18 m takes about 2.3 s at 3.5 m/s, which leaves more than 3 s for
    // reacting and shooting.
    Seconds(6.0);
    EXPECT_EQ(soldier->state(), SoldierState::Attack);
    // A position below 9 means the soldier is still more than 17 m away: it stops once in range
    // instead of walking up to the player.
    EXPECT_LT(soldier->transform().Position().z, 26.0f - 17.0f);
    ASSERT_FALSE(player->hits.empty());
    for (const kit::DamageInfo& hit : player->hits) {
        EXPECT_FLOAT_EQ(hit.amount, GetParam().damage);
        EXPECT_EQ(hit.kind, kit::DamageKind::Bullet);
        EXPECT_FALSE(hit.fromPlayer);
        EXPECT_EQ(hit.attacker, &soldier->gameObject());
    }
    // With a hit chance of 1, each shot fired must arrive as exactly one hit.
    EXPECT_EQ(static_cast<int>(player->hits.size()), soldier->ShotsFired());
}

// Runs the test above once per entry. The 9 for difficulty 2 is the soldier's own configured
// damage, which that difficulty leaves alone.
INSTANTIATE_TEST_SUITE_P(Difficulties, SoldierDifficulty,
                         ::testing::Values(DifficultyCase{0, 1.5f}, DifficultyCase{1, 6.0f},
                                           DifficultyCase{2, 9.0f}));

TEST_F(SoldierAttack, ShootsAboutOnceAFireIntervalAfterReacting) {
    // At 10 m the player is already inside the attack range, so the soldier attacks without
    // hunting first.
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    Seconds(0.3);  // still reacting (0.4 s)
    EXPECT_EQ(soldier->state(), SoldierState::Attack);
    EXPECT_EQ(soldier->ShotsFired(), 0);
    // Brings the total to 0.5 s, just past the 0.4 s reaction.
    Seconds(0.2);
    EXPECT_EQ(soldier->ShotsFired(), 1);
    // The first shot falls at about 0.4 s and the next at 1.4, 2.4 and 3.4, which makes four by
    // 3.5 s.
    Seconds(3.0);  // one a second
    EXPECT_EQ(soldier->ShotsFired(), 4);
    EXPECT_EQ(player->hits.size(), 4u);
}

TEST_F(SoldierAttack, EveryShotIsShownFromTheRifleTowardsThePlayerHitOrMiss) {
    struct Shown {
        glm::vec3 muzzle;
        glm::vec3 end;
    };
    std::vector<Shown> shown;
    // The listener refers to a local vector, so it is valid for the frames advanced within this
    // test body.
    events->soldierFired.AddListener([&](glm::vec3 muzzle, glm::vec3 end) {
        shown.push_back({muzzle, end});
    });
    MakePlayerTarget({0.0f, 0.0f, 10.0f});
    kit::SoldierSettings halfAndHalf = SureShot();
    // An even chance lets both hits and misses into the sample; the checks below are wide enough
    // to hold for either.
    halfAndHalf.hitChance = 0.5f;
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f}, 0.0f, halfAndHalf);
    Seconds(6.0);
    // Six shots fit into 6 s, from about 0.4 to 5.4, so asking for five leaves some slack. It also
    // keeps the loop below from passing on an empty list.
    ASSERT_GE(soldier->ShotsFired(), 5);
    ASSERT_EQ(static_cast<int>(shown.size()), soldier->ShotsFired());
    for (const Shown& s : shown) {
        // From the rifle at the soldier's shoulder, out in front of it.
        EXPECT_NEAR(s.muzzle.y, 1.4f, 0.15f);
        EXPECT_GT(s.muzzle.z, 0.5f);
        EXPECT_LT(s.muzzle.z, 1.0f);
        // Towards the player, ending near him (a hit stops short of his eyes) or past him.
        EXPECT_GT(s.end.z, 7.0f);
        EXPECT_LT(std::abs(s.end.x), 3.0f);
    }
    // The pose's clock: the last shot came within the last fire interval.
    EXPECT_GT(soldier->LastShotAt(), engine.time().time - 1.01);
}

TEST_F(SoldierAttack, MissesHurtNobody) {
    kit::SoldierSettings never = SureShot();
    never.hitChance = 0.0f;
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f}, 0.0f, never);
    Seconds(3.0);
    // Shows that the soldier did shoot, so the empty hit list means misses and not silence.
    EXPECT_GE(soldier->ShotsFired(), 2);
    EXPECT_TRUE(player->hits.empty());
}

TEST_F(SoldierAttack, DoesNotSeeThroughAWall) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 10.0f});
    // Reaches from the ground to 3 m and 3 m to either side, halfway between the two, so neither
    // head nor feet can be seen past it.
    Box("Wall", {0.0f, 1.5f, 5.0f}, {6.0f, 3.0f, 0.3f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    Seconds(3.0);
    EXPECT_FALSE(soldier->CanSeePlayer());
    EXPECT_EQ(soldier->state(), SoldierState::Idle);
    EXPECT_EQ(soldier->ShotsFired(), 0);
    EXPECT_TRUE(player->hits.empty());
    // Without a sighting or patrol points the soldier must also stay where it was placed.
    EXPECT_NEAR(soldier->transform().Position().z, 0.0f, 0.05f);
}

TEST_F(SoldierAttack, SeesPastWhatIsOnTheIgnoreRaycastLayer) {
    // Thrown grenades and rockets fly on "Ignore Raycast"; one as big as a wall, so that it
    // would block every sight line were it counted.
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 10.0f});
    // Same place and size as the wall in DoesNotSeeThroughAWall; the layer alone turns the outcome
    // around.
    Box("Grenade", {0.0f, 1.5f, 5.0f}, {6.0f, 3.0f, 0.3f}, Layer::kIgnoreRaycast);
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    Seconds(1.0);
    EXPECT_TRUE(soldier->CanSeePlayer());
    EXPECT_EQ(soldier->state(), SoldierState::Attack);
    EXPECT_FALSE(player->hits.empty());
}

TEST_F(SoldierAttack, DoesNotSeeBehindItOrBeyondItsRange) {
    // Each soldier fails on one condition. The first is 8 m from the player, well within range,
    // but faces +Z with the player behind it. The second is turned 270 degrees, towards -X and so
    // straight at the player, but stands 40 m away.
    MakePlayerTarget({0.0f, 0.0f, -8.0f});
    kit::Soldier* facingAway = MakeSoldier({0.0f, 0.0f, 0.0f});
    kit::Soldier* farAway = MakeSoldier({40.0f, 0.0f, -8.0f}, 270.0f);  // 40 m, facing it
    Seconds(2.0);
    EXPECT_FALSE(facingAway->CanSeePlayer());
    EXPECT_FALSE(farAway->CanSeePlayer());
    EXPECT_EQ(facingAway->state(), SoldierState::Idle);
    EXPECT_EQ(farAway->state(), SoldierState::Idle);
}

TEST_F(SoldierAttack, ShotFromBehindTurnsAndHunts) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, -10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});  // faces +Z, the player is at -Z
    Seconds(1.0);
    // Confirms that the soldier hasn't noticed the player by itself, so the change that follows is
    // due to the hit.
    ASSERT_EQ(soldier->state(), SoldierState::Idle);

    // The attacker is the player's own object. At 10 points to the torso the soldier survives to
    // respond.
    Part(*soldier, "Torso")->ApplyDamage(PlayerBullet(10.0f, &player->gameObject()));
    Seconds(3.0);
    EXPECT_TRUE(soldier->CanSeePlayer());
    EXPECT_EQ(soldier->state(), SoldierState::Attack);
    // A dot product above 0.98 means facing within about 11 degrees of the player, after starting
    // turned fully away.
    EXPECT_GT(glm::dot(FlatForward(*soldier), glm::vec3(0.0f, 0.0f, -1.0f)), 0.98f);
    EXPECT_FALSE(player->hits.empty());
}

TEST_F(SoldierAttack, ShotByANonPlayerStaysCalm) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, -10.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    kit::DamageInfo stray = PlayerBullet(10.0f, nullptr);
    // Same layout as ShotFromBehindTurnsAndHunts, but the damage isn't the player's and names no
    // attacker, so the soldier has no reason to turn.
    stray.fromPlayer = false;
    Part(*soldier, "Torso")->ApplyDamage(stray);
    Seconds(2.0);
    EXPECT_EQ(soldier->state(), SoldierState::Idle);
    EXPECT_TRUE(player->hits.empty());
}

TEST_F(SoldierAttack, RegistryHuntFlagSendsSoldiersAfterAnUnseenPlayer) {
    auto* registry = engine.CreateObject("Registry")->AddComponent<kit::EnemyRegistry>();
    MakePlayerTarget({0.0f, 0.0f, -35.0f});  // out of sight
    kit::Soldier* a = MakeSoldier({-3.0f, 0.0f, 0.0f});
    kit::Soldier* b = MakeSoldier({3.0f, 0.0f, 0.0f});
    // Soldiers are listed as soon as they are created, with no frame needed.
    ASSERT_EQ(registry->Soldiers().size(), 2u);
    Seconds(1.0);
    EXPECT_EQ(a->state(), SoldierState::Idle);

    // The flag reaches the listed soldiers within the call; their state follows when frames run,
    // hence the two frames before Hunt is expected.
    registry->SetHuntPlayer(true);
    EXPECT_TRUE(a->huntPlayer);
    EXPECT_TRUE(b->huntPlayer);
    Frames(2);
    EXPECT_EQ(a->state(), SoldierState::Hunt);
    Seconds(3.0);  // about 10 m at 3.5 m/s
    EXPECT_LT(a->transform().Position().z, -8.0f);
    EXPECT_LT(b->transform().Position().z, -8.0f);

    // Soldiers that become active later come after the player too.
    kit::Soldier* late = MakeSoldier({0.0f, 0.0f, 10.0f});
    // Set on creation, without a second call to the registry and before a frame has passed.
    EXPECT_TRUE(late->huntPlayer);
}

TEST_F(SoldierAttack, FriendlySoldiersNeverShootThePlayer) {
    kit::SoldierSettings friendly = SureShot();
    friendly.faction = kit::kPlayerFaction;
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 8.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f}, 0.0f, friendly);
    // Forces the hunt flag on a soldier with the player 8 m ahead, in view and in range. What
    // holds its fire is the faction, and with a hit chance of 1 a single shot would show up as a
    // hit.
    soldier->huntPlayer = true;
    Seconds(3.0);
    EXPECT_TRUE(soldier->IsFriendly());
    EXPECT_EQ(soldier->ShotsFired(), 0);
    EXPECT_TRUE(player->hits.empty());
}

TEST_F(SoldierAttack, LosesThePlayerBehindCoverAndSearchesWhereItWasLastSeen) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 12.0f});
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    // Changed on this one soldier after it is built, which shortens the wait without altering the
    // template's settings.
    soldier->alertMemory = 0.5f;
    Seconds(1.0);
    ASSERT_EQ(soldier->state(), SoldierState::Attack);

    // The player slips away behind a wall.
    player->transform().SetPosition({10.0f, 0.02f, 12.0f});
    // The wall covers z from 2 to 14 at x = 5. The sight line from the soldier at the origin to
    // the player's new place at (10, 12) crosses x = 5 at z = 6, so it is blocked.
    Box("Wall", {5.0f, 1.5f, 8.0f}, {0.3f, 3.0f, 12.0f});
    Seconds(0.2);
    EXPECT_FALSE(soldier->CanSeePlayer());
    EXPECT_EQ(soldier->state(), SoldierState::Hunt);
    // The wall blocks the straight way there; the search ends after searchTime.
    Seconds(soldier->searchTime + 0.5);
    EXPECT_EQ(soldier->state(), SoldierState::Idle);
}

TEST_F(SoldierAttack, WalksItsPatrolPointsWhileNothingIsSeen) {
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    // The soldier starts on the second point, so it walks out to x = 4 first and then returns.
    soldier->patrolPoints = {{4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    soldier->patrolPause = 0.5f;
    Frames(2);
    EXPECT_EQ(soldier->state(), SoldierState::Patrol);
    // The 3.6 m take about 2.4 s, so the soldier has arrived and its pause of 0.5 s has begun when
    // x is read.
    Seconds(2.6);  // 3.6 m (to within 0.4 m of the point) at 1.5 m/s
    EXPECT_NEAR(soldier->transform().Position().x, 3.6f, 0.05f);
    Seconds(0.2);  // pausing there
    EXPECT_NEAR(soldier->transform().Position().x, 3.6f, 0.05f);
    // The rest of the pause, then 3.2 m back from 3.6 to 0.4, which takes about 2.1 s. It stops
    // 0.4 m short of the point here as well.
    Seconds(2.7);  // and back
    EXPECT_NEAR(soldier->transform().Position().x, 0.4f, 0.1f);
}

TEST_F(SoldierAttack, HurtsTheKitPlayerThroughItsDamageable) {
    store.SetInt("Difficulty", 1);
    PlayerHandle handle = MakePlayer({0.0f, 0.0f, 10.0f});
    ASSERT_NE(handle.rig.player, nullptr);
    const float before = handle.rig.player->hitPoints;
    kit::Soldier* soldier = MakeSoldier({0.0f, 0.0f, 0.0f});
    Seconds(2.5);
    ASSERT_EQ(soldier->state(), SoldierState::Attack);
    // Difficulty 1 costs 6 per shot. With sure shots the loss must match the number fired, for
    // example 18 after three.
    EXPECT_FLOAT_EQ(handle.rig.player->hitPoints, before - 6.0f * soldier->ShotsFired());
    EXPECT_GE(soldier->ShotsFired(), 2);
}

}  // namespace
}  // namespace fo::test
