// The level run's objective counters fed from the shooter kit: the scene's kit events and each
// enemy soldier's death.

#include "missions/ObjectiveCounterFeed.h"
#include "missions/LevelRun.h"
#include "platform/fpskit/Blast.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/pickups/WeaponPickup.h"
#include "platform/fpskit/player/Player.h"

#include "platform/fpskit/KitFixture.h"

#include <string>
#include <vector>

namespace {

using fo::kit::DamageInfo;
using fo::kit::Soldier;

// Checks how events of the shooter kit become objective counters. The test's level run is shared
// with a feed component that writes the counters, while the tests read them through a reference.
// Soldiers that exist when the feed starts are bound by it, and one created later is handed over
// with CountKillsOf. For this reason most tests set up their scene first, then call StartFeed, and
// only then cause damage or invoke events.
class ObjectiveCountersTest : public fo::test::KitFixture {
protected:
    // The engine belongs to the base fixture and would outlive this class's members, so it is shut
    // down here while the run is still held.
    ~ObjectiveCountersTest() override { engine.Shutdown(); }

    std::shared_ptr<LevelRun> run = std::make_shared<LevelRun>();
    // Refers into the run, which must therefore stay declared above it: members are initialised in
    // order of declaration.
    const ObjectiveCounters& counters = run->counters;

    // Faction 2 counts as an enemy to the feed; passing the player's faction gives a soldier it
    // ignores. The faction is set before the feed starts, so the feed sees the final value.
    Soldier* MakeSoldier(const std::string& name, int faction = 2) {
        fo::GameObject* object = engine.CreateObject(name);
        object->SetLayer(fo::Layer::kEnemy);
        Soldier* soldier = object->AddComponent<Soldier>();
        soldier->faction = faction;
        return soldier;
    }

    // Runs one frame so that the feed can start. Whatever it should find by itself has to exist
    // before this call.
    ObjectiveCounterFeed* StartFeed() {
        feed = engine.CreateObject("Objective counters")->AddComponent<ObjectiveCounterFeed>(run);
        Frames(1);
        return feed;
    }

    // Deals the remaining hit points plus 50 as damage from the player, so one call kills whatever
    // the soldier's health is.
    static void Kill(Soldier& soldier) {
        DamageInfo lethal;
        lethal.amount = soldier.hitPoints + 50.0f;
        lethal.fromPlayer = true;
        soldier.ApplyDamage(lethal);
    }

    ObjectiveCounterFeed* feed = nullptr;
};

TEST_F(ObjectiveCountersTest, EachEnemyDeathCountsOnceAfterTheSoldiersOwnListeners) {
    Soldier* first = MakeSoldier("Enemy 1");
    Soldier* second = MakeSoldier("Enemy 2");
    // The kill counter's binding, made when the scene built the soldier.
    std::vector<int> seenByKillCounter;
    // Bound before the feed, this listener notes the counter at the moment of death. It sees 0
    // although the counter ends at 1, so the feed's listener runs after it.
    first->onDeath.AddListener([&] { seenByKillCounter.push_back(counters.enemiesKilled); });
    StartFeed();

    Kill(*first);
    Kill(*first);  // dead soldiers take no more damage
    EXPECT_EQ(counters.enemiesKilled, 1);
    EXPECT_EQ(seenByKillCounter, std::vector<int>{0});

    Kill(*second);
    EXPECT_EQ(counters.enemiesKilled, 2);
}

TEST_F(ObjectiveCountersTest, SoldiersOfThePlayersSideAreNotCounted) {
    Soldier* friendly = MakeSoldier("Friend", fo::kit::kPlayerFaction);
    StartFeed();
    // The damage comes from the player as in the other tests, so only the soldier's faction keeps
    // this death out of the count.
    Kill(*friendly);
    EXPECT_EQ(counters.enemiesKilled, 0);
}

TEST_F(ObjectiveCountersTest, ASoldierAddedLaterIsCountedOnceHoweverOftenItIsBound) {
    StartFeed();
    Soldier* late = MakeSoldier("Reinforcement");
    // Bound twice on purpose: with two listeners the single death below would count as 2.
    feed->CountKillsOf(*late);
    feed->CountKillsOf(*late);
    Kill(*late);
    EXPECT_EQ(counters.enemiesKilled, 1);
}

TEST_F(ObjectiveCountersTest, HealthIsTheHitPointsAfterTheLatestHurtNotASum) {
    PlayerHandle player = MakePlayer();
    StartFeed();

    // From 100 hit points, 30 damage leaves 70 and a further 25 leaves 45. Adding up the damage
    // would give 30 and 55 instead.
    player.rig.player->ApplyDamage(30.0f);
    EXPECT_FLOAT_EQ(counters.playerHealth, 70.0f);
    player.rig.player->ApplyDamage(25.0f);
    EXPECT_FLOAT_EQ(counters.playerHealth, 45.0f);
    player.rig.player->Heal(40.0f);  // healing leaves it alone
    EXPECT_FLOAT_EQ(counters.playerHealth, 45.0f);
}

TEST_F(ObjectiveCountersTest, BlastsCountGrenadesAndBarrelsPerEnemyColliderReached) {
    // All three stand inside the blast radius of 5, at distances of 2, about 2.2 and 1 from the
    // centre, so the crate is left out because of its layer and not its distance.
    Target("Enemy A", {0.0f, 1.0f, 2.0f});
    Target("Enemy B", {1.0f, 1.0f, -2.0f});
    Target("Crate", {-1.0f, 1.0f, 0.0f}, glm::vec3(1), fo::Layer::kDefault);
    StartFeed();

    struct Case {
        std::string source;
        int grenades;
        int barrels;
    };
    // Expected values are running totals, as the blasts share one run. The first adds 2 to the
    // grenades, "Barrel" adds 2 to the barrels, and the rest must leave both at 2, so the order of
    // the cases matters.
    const std::vector<Case> cases = {
        {"Grenade(Clone)", 2, 0},                 // both enemies, not the crate
        {"Barrel", 2, 2},         {"RPG", 2, 2},  // rockets and the remote bomb count for neither
        {"Remote", 2, 2},         {"Grenade", 2, 2},  // only the thrown grenade's clone name counts
    };
    for (const Case& c : cases) {
        fo::kit::BlastSettings blast;
        blast.centre = {0.0f, 1.0f, 0.0f};
        blast.radius = 5.0f;
        blast.damage = 10.0f;
        blast.sourceName = c.source;
        fo::kit::Blast(engine, blast);
        EXPECT_EQ(counters.grenadeHits, c.grenades) << c.source;
        EXPECT_EQ(counters.barrelHits, c.barrels) << c.source;
    }
}

TEST_F(ObjectiveCountersTest, BulletsHeadShotsAndPickupsAddOneEach) {
    Soldier* soldier = MakeSoldier("Enemy");
    auto* pickup = engine.CreateObject("Gun pickup")->AddComponent<fo::kit::WeaponPickup>();
    StartFeed();

    // The events are invoked directly, so neither a player nor a fired weapon is needed here.
    for (int i = 0; i < 3; ++i) {
        events->bulletFired.Invoke();
    }
    events->headShot.Invoke(*soldier);
    events->healthPickupTaken.Invoke(true);
    events->healthPickupTaken.Invoke(false);  // stored as a health box: still a pickup
    events->weaponPickupUsed.Invoke(*pickup);

    EXPECT_EQ(counters.bulletsFired, 3);
    EXPECT_EQ(counters.headShots, 1);
    EXPECT_EQ(counters.healthPicked, 2);
    EXPECT_EQ(counters.weaponsPicked, 1);
    EXPECT_EQ(counters.grenadesPicked, 0);  // nothing counts as a grenade pickup
}

TEST_F(ObjectiveCountersTest, NothingIsCountedOnceTheFeedIsGone) {
    StartFeed();
    // Destroys the feed's object and lets a frame pass, after which the feed pointer must not be
    // used. The kit events live on, so a listener left behind would show up in the counters.
    engine.Destroy(&feed->gameObject());
    Frames(1);

    events->bulletFired.Invoke();
    events->healthPickupTaken.Invoke(true);
    EXPECT_EQ(counters.bulletsFired, 0);
    EXPECT_EQ(counters.healthPicked, 0);
}

TEST_F(ObjectiveCountersTest, AFeedWithoutKitEventsSaysSoAndStillCountsKills) {
    // Removed before the feed starts, so it finds no kit events. Deaths are announced by each
    // soldier's own onDeath, which is why kills still count.
    engine.Destroy(&events->gameObject());
    Frames(1);
    Soldier* soldier = MakeSoldier("Enemy");
    StartFeed();
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no KitEvents"));
    Kill(*soldier);
    EXPECT_EQ(counters.enemiesKilled, 1);
}

}  // namespace
