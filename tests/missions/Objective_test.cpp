// The objective record: evaluation per task type against a run's counters, and their reset
// at the end of a completed level.

#include "missions/Objective.h"
#include "missions/ObjectiveKind.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each TEST_F, so no counts leak from one test to the next.
// Within a test the counters persist, which is why looping tests either call Reset() or overwrite
// the one counter they use.
class ObjectiveTasksTest : public ::testing::Test {
protected:
    ObjectiveCounters counters;

    // The result lands in the record itself, so it is taken by non-const reference, while the
    // counters are only read. Returning taskDone lets a test state the expected outcome in one
    // line.
    bool Evaluate(Objective& record) const {
        record.Evaluate(counters);
        return record.taskDone;
    }
};

// How each count objective reaches its counter and its target.
struct CountObjective {
    ObjectiveKind task;
    // Takes a plain int so that one table of cases can drive every count objective, whichever
    // counter field the lambda writes.
    std::function<void(ObjectiveCounters&, int)> setCounter;
    std::function<void(Objective&, int)> setTarget;
};

// Lists the twelve kinds that share one rule: a non-zero counter at or above the target.
// PlayerHealth, UsedBullet and EscapeOnHeli are left out because they follow other rules or have
// no target to set, and each has its own test below. A new count objective added here is picked up
// by all the tests that loop over this list.
std::vector<CountObjective> CountObjectives() {
    using O = Objective;
    using C = ObjectiveCounters;
    return {
        {ObjectiveKind::Enemykill, [](C& c, int v) { c.enemiesKilled = v; },
         [](O& r, int v) { r.killTarget = v; }},
        {ObjectiveKind::HeadShot, [](C& c, int v) { c.headShots = v; },
         [](O& r, int v) { r.headShotTarget = v; }},
        {ObjectiveKind::GernadeKill, [](C& c, int v) { c.grenadeHits = v; },
         [](O& r, int v) { r.grenadeHitTarget = v; }},
        {ObjectiveKind::BarrelKill, [](C& c, int v) { c.barrelHits = v; },
         [](O& r, int v) { r.barrelHitTarget = v; }},
        {ObjectiveKind::DroneKill, [](C& c, int v) { c.dronesDestroyed = v; },
         [](O& r, int v) { r.droneTarget = v; }},
        {ObjectiveKind::HelliKill, [](C& c, int v) { c.helicoptersDestroyed = v; },
         [](O& r, int v) { r.helicopterTarget = v; }},
        {ObjectiveKind::PickGernade, [](C& c, int v) { c.grenadesPicked = v; },
         [](O& r, int v) { r.grenadePickupTarget = v; }},
        {ObjectiveKind::PickHealth, [](C& c, int v) { c.healthPicked = v; },
         [](O& r, int v) { r.healthPickupTarget = v; }},
        {ObjectiveKind::Pickweapon, [](C& c, int v) { c.weaponsPicked = v; },
         [](O& r, int v) { r.weaponPickupTarget = v; }},
        {ObjectiveKind::PickSecretdocs, [](C& c, int v) { c.documentsPicked = v; },
         [](O& r, int v) { r.documentTarget = v; }},
        {ObjectiveKind::HostageRescue, [](C& c, int v) { c.hostagesRescued = v; },
         [](O& r, int v) { r.hostageTarget = v; }},
        {ObjectiveKind::DestroyTank, [](C& c, int v) { c.tanksDestroyed = v; },
         [](O& r, int v) { r.tankTarget = v; }},
    };
}

// Runs seven counter and target pairs against each of the twelve kinds. The pair 1 against 0
// passes while 0 against 0 fails, which shows that the non-zero condition is separate from the
// comparison with the target.
TEST_F(ObjectiveTasksTest, CountObjectivesNeedANonZeroCounterAtOrAboveTheTarget) {
    struct Case {
        int counter;
        int target;
        bool done;
    };
    const std::vector<Case> cases = {
        {0, 0, false},  // a counter of 0 never achieves, even against a target of 0
        {0, 3, false}, {1, 0, true}, {1, 1, true}, {2, 3, false}, {3, 3, true}, {5, 3, true},
    };
    for (const CountObjective& objective : CountObjectives()) {
        for (const Case& c : cases) {
            // Clears what the previous kind left behind, so that only the counter set below can
            // influence the result.
            counters.Reset();
            Objective record;
            record.task = objective.task;
            // Seeding the opposite of the expected answer means an evaluation that forgot to write
            // taskDone would fail in both directions.
            record.taskDone = !c.done;  // every evaluation starts from scratch
            objective.setCounter(counters, c.counter);
            objective.setTarget(record, c.target);
            EXPECT_EQ(Evaluate(record), c.done)
                << ToString(objective.task) << " counter " << c.counter << " target " << c.target;
        }
    }
}

// Crosses each kind with each counter, 144 pairs in all. The counter is set to 4 against a target
// of 1, so any rule that read a foreign counter would report success off the diagonal, where the
// two kinds differ.
TEST_F(ObjectiveTasksTest, EachCountObjectiveReadsOnlyItsOwnCounter) {
    const auto objectives = CountObjectives();
    for (const CountObjective& counted : objectives) {
        for (const CountObjective& other : objectives) {
            counters.Reset();
            Objective record;
            record.task = counted.task;
            counted.setTarget(record, 1);
            other.setCounter(counters, 4);
            EXPECT_EQ(Evaluate(record), counted.task == other.task)
                << ToString(counted.task) << " with the counter of " << ToString(other.task);
        }
    }
}

// No target is set here: the record keeps its initial values. The first check, with no escape
// counted, shows that the zero target is not met by a zero counter.
TEST_F(ObjectiveTasksTest, EscapeIsAchievedByTheFirstEscapeSinceItsTargetIsZero) {
    Objective record;
    record.task = ObjectiveKind::EscapeOnHeli;
    EXPECT_FALSE(Evaluate(record));
    counters.helicopterEscapes = 1;
    EXPECT_TRUE(Evaluate(record));
}

// The limit is inclusive and a float, while shots are whole numbers. With a limit of 10.5 the
// tenth shot still passes and the eleventh fails, so the limit must not be rounded up to 11 before
// comparing.
TEST_F(ObjectiveTasksTest, BulletLimitHoldsUpToTheLimitAndNeedsAShot) {
    struct Case {
        int fired;
        float limit;
        bool done;
    };
    const std::vector<Case> cases = {
        {0, 30.0f, false},  // firing nothing does not count as keeping to the limit
        {1, 30.0f, true},  {30, 30.0f, true},  {31, 30.0f, false},
        {10, 10.5f, true}, {11, 10.5f, false},
    };
    for (const Case& c : cases) {
        // Overwriting the counter is enough here without a Reset(), since the bullet rule is the
        // only one evaluated.
        counters.bulletsFired = c.fired;
        Objective record;
        record.task = ObjectiveKind::UsedBullet;
        record.bulletLimit = c.limit;
        EXPECT_EQ(Evaluate(record), c.done) << c.fired << " of " << c.limit;
    }
}

// The comparison is inclusive, so exactly 50 passes against 50 and 49.9 does not. A health of 0
// means no value was recorded, and it fails even when the required health is 0, while 0.5 passes
// that same requirement.
TEST_F(ObjectiveTasksTest, HealthObjectiveComparesTheLastHitPointsAndNeedsAHurt) {
    struct Case {
        float health;
        float required;
        bool done;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f, false},  // never hurt in this run: not achieved
        {50.0f, 50.0f, true}, {49.9f, 50.0f, false}, {72.5f, 50.0f, true}, {0.5f, 0.0f, true},
    };
    for (const Case& c : cases) {
        counters.playerHealth = c.health;
        Objective record;
        record.task = ObjectiveKind::PlayerHealth;
        record.healthToKeep = c.required;
        EXPECT_EQ(Evaluate(record), c.done) << c.health << " against " << c.required;
    }
}

TEST_F(ObjectiveTasksTest, AnUnknownTaskValueKeepsTheLastResult) {
    counters.enemiesKilled = 9;
    for (bool before : {true, false}) {
        Objective record;
        // The kinds run from 0 to 14, so 15 is the first value without a rule.
        record.task = static_cast<ObjectiveKind>(15);
        record.taskDone = before;
        // Both starting values are tried, because a result forced to false or to true would still
        // pass one of the two rounds.
        EXPECT_EQ(Evaluate(record), before);
    }
}

// Fills all the counters with non-zero values first, so that one missed by Reset() would show up.
TEST_F(ObjectiveTasksTest, ResetClearsEveryCounter) {
    for (const CountObjective& objective : CountObjectives()) {
        objective.setCounter(counters, 7);
    }
    counters.playerHealth = 55.0f;
    counters.bulletsFired = 12;
    counters.helicopterEscapes = 1;

    counters.Reset();

    for (const CountObjective& objective : CountObjectives()) {
        Objective record;
        record.task = objective.task;
        // The record's target can stay at its initial value: a counter of 0 fails whatever the
        // target is.
        EXPECT_FALSE(Evaluate(record)) << ToString(objective.task);
    }
    // These three are not in the shared list, so they are compared directly.
    EXPECT_EQ(counters.playerHealth, 0.0f);
    EXPECT_EQ(counters.bulletsFired, 0);
    EXPECT_EQ(counters.helicopterEscapes, 0);
}

// Guards the rule table against the enum: each kind must find an entry that names the same kind.
// Exactly one entry has an empty targetField and exactly one is marked as a limit, so adding a
// kind of either sort means changing the expectations here.
TEST(ObjectiveRuleTest, EveryKindHasOneRuleAndOnlyTheEscapeHasNoContentTarget) {
    for (int value = 0; value < kObjectiveKindCount; ++value) {
        const auto task = static_cast<ObjectiveKind>(value);
        const ObjectiveRule* rule = RuleOf(task);
        // An ASSERT rather than an EXPECT, because the following lines dereference the pointer.
        ASSERT_NE(rule, nullptr) << ToString(task);
        EXPECT_EQ(rule->task, task);
        EXPECT_EQ(rule->targetField.empty(), task == ObjectiveKind::EscapeOnHeli) << ToString(task);
        EXPECT_EQ(rule->limit, task == ObjectiveKind::UsedBullet) << ToString(task);
    }
    // One past the end and one before the start both give null instead of reading outside the
    // table.
    EXPECT_EQ(RuleOf(static_cast<ObjectiveKind>(kObjectiveKindCount)), nullptr);
    EXPECT_EQ(RuleOf(static_cast<ObjectiveKind>(-1)), nullptr);
}

// The list is in enum order, since each name is looked up by its numeric value. Reordering the
// enum or changing a spelling breaks the test, as does a name that converts one way but not back.
TEST(TasksNamesTest, FifteenValuesWithTheirOwnSpellingRoundTrip) {
    const std::vector<std::string> names = {
        "Enemykill",  "HeadShot",       "PlayerHealth",  "UsedBullet",  "GernadeKill",
        "BarrelKill", "DroneKill",      "HelliKill",     "PickGernade", "PickHealth",
        "Pickweapon", "PickSecretdocs", "HostageRescue", "DestroyTank", "EscapeOnHeli",
    };
    // Must stop the test on a mismatch, because the loop indexes names up to kObjectiveKindCount.
    ASSERT_EQ(static_cast<int>(names.size()), kObjectiveKindCount);
    for (int value = 0; value < kObjectiveKindCount; ++value) {
        const auto task = static_cast<ObjectiveKind>(value);
        const std::string& name = names[static_cast<std::size_t>(value)];
        EXPECT_EQ(ToString(task), name);
        EXPECT_EQ(ParseObjectiveKind(name), task) << name;
    }
    EXPECT_EQ(ParseObjectiveKind("enemykill"), std::nullopt);  // case matters
    EXPECT_EQ(ParseObjectiveKind(""), std::nullopt);
    EXPECT_EQ(ToString(static_cast<ObjectiveKind>(kObjectiveKindCount)), "?");
}

}  // namespace
