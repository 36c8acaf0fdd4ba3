// The objective record: evaluation per task type against the class-wide counters, and their
// reset at the end of a completed level.

#include "missions/ObjectiveCounters.h"
#include "missions/ObjectiveKind.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Evaluates objective records against counters that are static, and so shared by the whole class.
// A record holds a task kind, its target and the taskDone result; checktask picks the counter for
// that kind, compares it and stores the answer. Since the counters outlive the records, the
// fixture resets them before and after each test, and the loops over several objectives reset them
// in every round. CountObjectives supplies the setters that let one set of cases run over many
// kinds.
class ObjectiveTasksTest : public ::testing::Test {
protected:
    ObjectiveTasksTest() { ObjectiveCounters::ResetAllvariabel(); }
    ~ObjectiveTasksTest() override { ObjectiveCounters::ResetAllvariabel(); }

    // The result is read from taskDone, not from a return value, so a flag that checktask leaves
    // untouched comes back as the caller set it.
    static bool Evaluate(ObjectiveCounters& record) {
        record.checktask();
        return record.taskDone;
    }
};

// How each count objective reaches its counter and its target.
struct CountObjective {
    ObjectiveKind task;
    // Takes no record because the counters are static. The target setter does get one, as all
    // targets but the escape's are stored per record.
    std::function<void(int)> setCounter;
    std::function<void(ObjectiveCounters&, int)> setTarget;
};

// Thirteen of the fifteen kinds. PlayerHealth, which works on fractions, and UsedBullet, which has
// an upper limit, have tests of their own. A new counted kind needs a row here to be covered by
// the table tests.
std::vector<CountObjective> CountObjectives() {
    using O = ObjectiveCounters;
    return {
        {ObjectiveKind::Enemykill, [](int v) { O::Enemykilled_Player = v; },
         [](O& r, int v) { r.targetEnemykilled = v; }},
        {ObjectiveKind::HeadShot, [](int v) { O::headshotCount_Player = v; },
         [](O& r, int v) { r.targetheadShotFire = v; }},
        {ObjectiveKind::GernadeKill, [](int v) { O::grenadkillCount_Player = v; },
         [](O& r, int v) { r.TargetgernadeKill = v; }},
        {ObjectiveKind::BarrelKill, [](int v) { O::BarrelKill_Player = v; },
         [](O& r, int v) { r.TargetBarrelKill = v; }},
        {ObjectiveKind::DroneKill, [](int v) { O::DroneKill_Player = v; },
         [](O& r, int v) { r.TargetDroneKill = v; }},
        {ObjectiveKind::HelliKill, [](int v) { O::HelliKill_Player = v; },
         [](O& r, int v) { r.TargetHelliKill = v; }},
        {ObjectiveKind::PickGernade, [](int v) { O::PickGernade_Player = v; },
         [](O& r, int v) { r.targetedpickGernade = v; }},
        {ObjectiveKind::PickHealth, [](int v) { O::PickHealth_Player = v; },
         [](O& r, int v) { r.targetPickHealth = v; }},
        {ObjectiveKind::Pickweapon, [](int v) { O::Pickweapon = v; },
         [](O& r, int v) { r.Pickweaponindex = v; }},
        {ObjectiveKind::PickSecretdocs, [](int v) { O::PickSecretDox = v; },
         [](O& r, int v) { r.PickSecretDoxindex = v; }},
        {ObjectiveKind::HostageRescue, [](int v) { O::Hostagerescue = v; },
         [](O& r, int v) { r.HostagerescueIndex = v; }},
        {ObjectiveKind::DestroyTank, [](int v) { O::DestroyTank_player = v; },
         [](O& r, int v) { r.DestroyTank_targtet = v; }},
        // The escape's target is class-wide (and only ever 0).
        {ObjectiveKind::EscapeOnHeli, [](int v) { O::EscapeHeli_Player = v; },
         [](O&, int v) { O::EscapeHeliIndex = v; }},
    };
}

TEST_F(ObjectiveTasksTest, CountObjectivesNeedANonZeroCounterAtOrAboveTheTarget) {
    // Two conditions must hold: the counter is not 0, and it is at least the target. So 1 against
    // 0 is done but 0 against 0 is not, and with a target of 3 a counter of 2 fails while 3 and 5
    // pass.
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
            // A fresh record does not clear the statics, so the previous objective's counter and
            // the escape target would otherwise carry over.
            ObjectiveCounters::ResetAllvariabel();
            ObjectiveCounters record;
            record.task = objective.task;
            record.taskDone = !c.done;  // every evaluation starts from scratch
            objective.setCounter(c.counter);
            objective.setTarget(record, c.target);
            EXPECT_EQ(Evaluate(record), c.done)
                << ToString(objective.task) << " counter " << c.counter << " target " << c.target;
        }
    }
}

TEST_F(ObjectiveTasksTest, EachCountObjectiveReadsOnlyItsOwnCounter) {
    const auto objectives = CountObjectives();
    for (const CountObjective& counted : objectives) {
        for (const CountObjective& other : objectives) {
            // Has to come before the target is set: the escape's target is static as well, and a
            // later reset would put it back to 0.
            ObjectiveCounters::ResetAllvariabel();
            ObjectiveCounters record;
            record.task = counted.task;
            counted.setTarget(record, 1);
            // Only this counter is above 0, and 4 would satisfy the target of 1. The result is
            // therefore true just where both rows are the same kind, and a counter read by the
            // wrong kind shows up as a mismatch.
            other.setCounter(4);
            EXPECT_EQ(Evaluate(record), counted.task == other.task)
                << ToString(counted.task) << " with the counter of " << ToString(other.task);
        }
    }
}

TEST_F(ObjectiveTasksTest, EscapeIsAchievedByTheFirstEscapeSinceItsTargetIsZero) {
    ObjectiveCounters record;
    // No target is set, so the class-wide 0 from the reset applies. The first evaluation fails
    // because the counter is 0, the second passes as 1 is at least 0.
    record.task = ObjectiveKind::EscapeOnHeli;
    EXPECT_FALSE(Evaluate(record));
    ObjectiveCounters::EscapeHeli_Player = 1;
    EXPECT_TRUE(Evaluate(record));
}

TEST_F(ObjectiveTasksTest, BulletLimitHoldsUpToTheLimitAndNeedsAShot) {
    struct Case {
        int fired;
        float limit;
        bool done;
    };
    // The limit itself still passes, 30 of 30, and one more shot fails. The fractional limit of
    // 10.5 accepts 10 but not 11, so it is not rounded up.
    const std::vector<Case> cases = {
        {0, 30.0f, false},  // firing nothing does not count as keeping to the limit
        {1, 30.0f, true},  {30, 30.0f, true},  {31, 30.0f, false},
        {10, 10.5f, true}, {11, 10.5f, false},
    };
    for (const Case& c : cases) {
        // Overwritten in each round, so no reset is needed between the cases.
        ObjectiveCounters::UsedBullets_Player = c.fired;
        ObjectiveCounters record;
        record.task = ObjectiveKind::UsedBullet;
        record.GivenBulletsMax = c.limit;
        EXPECT_EQ(Evaluate(record), c.done) << c.fired << " of " << c.limit;
    }
}

TEST_F(ObjectiveTasksTest, HealthObjectiveComparesTheLastHitPointsAndNeedsAHurt) {
    struct Case {
        float health;
        float required;
        bool done;
    };
    // A health of 0 doubles as "not hurt yet", which is why it fails even against a requirement of
    // 0 while 0.5 passes. 49.9 against 50 fails, so the value is not rounded.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, false},  // never hurt in this run: not achieved
        {50.0f, 50.0f, true}, {49.9f, 50.0f, false}, {72.5f, 50.0f, true}, {0.5f, 0.0f, true},
    };
    for (const Case& c : cases) {
        ObjectiveCounters::UsedHealth_Player = c.health;
        ObjectiveCounters record;
        record.task = ObjectiveKind::PlayerHealth;
        record.GivenhealthMax = c.required;
        EXPECT_EQ(Evaluate(record), c.done) << c.health << " against " << c.required;
    }
}

TEST_F(ObjectiveTasksTest, AnUnknownTaskValueKeepsTheLastResult) {
    ObjectiveCounters::Enemykilled_Player = 9;
    for (bool before : {true, false}) {
        ObjectiveCounters record;
        // The kinds run from 0 to 14, so 15 is the first value without one. Both starting flags
        // are tried, because the evaluation must neither set nor clear the result.
        record.task = static_cast<ObjectiveKind>(15);
        record.taskDone = before;
        EXPECT_EQ(Evaluate(record), before);
    }
}

TEST_F(ObjectiveTasksTest, ResetClearsEveryCounterAndTheEscapeTarget) {
    using O = ObjectiveCounters;
    // Any value but 0 would do, as it only has to differ from the reset state. Health, bullets and
    // the escape target are not reached by these setters and are set by hand below.
    for (const CountObjective& objective : CountObjectives()) {
        objective.setCounter(7);
    }
    O::UsedHealth_Player = 55.0f;
    O::UsedBullets_Player = 12;
    O::EscapeHeliIndex = 3;

    O::ResetAllvariabel();

    // Each static is checked by name. One added to the class needs a non-zero value above and a
    // check here, or its reset goes untested.
    EXPECT_EQ(O::Enemykilled_Player, 0);
    EXPECT_EQ(O::headshotCount_Player, 0);
    EXPECT_EQ(O::UsedHealth_Player, 0.0f);
    EXPECT_EQ(O::UsedBullets_Player, 0);
    EXPECT_EQ(O::grenadkillCount_Player, 0);
    EXPECT_EQ(O::BarrelKill_Player, 0);
    EXPECT_EQ(O::DroneKill_Player, 0);
    EXPECT_EQ(O::HelliKill_Player, 0);
    EXPECT_EQ(O::PickGernade_Player, 0);
    EXPECT_EQ(O::PickHealth_Player, 0);
    EXPECT_EQ(O::Pickweapon, 0);
    EXPECT_EQ(O::PickSecretDox, 0);
    EXPECT_EQ(O::Hostagerescue, 0);
    EXPECT_EQ(O::DestroyTank_player, 0);
    EXPECT_EQ(O::EscapeHeli_Player, 0);
    EXPECT_EQ(O::EscapeHeliIndex, 0);
}

TEST(TasksNamesTest, FifteenValuesWithTheirOwnSpellingRoundTrip) {
    // Listed in the order of the enum's values, 0 to 14. The spelling is part of what is tested,
    // so renaming or reordering a kind has to be matched here.
    const std::vector<std::string> names = {
        "Enemykill",  "HeadShot",       "PlayerHealth",  "UsedBullet",  "GernadeKill",
        "BarrelKill", "DroneKill",      "HelliKill",     "PickGernade", "PickHealth",
        "Pickweapon", "PickSecretdocs", "HostageRescue", "DestroyTank", "EscapeOnHeli",
    };
    // An assertion that ends the test, since the loop below would index past the end of names if
    // the enum had more values than the list.
    ASSERT_EQ(static_cast<int>(names.size()), kTasksNamesCount);
    for (int value = 0; value < kTasksNamesCount; ++value) {
        const auto task = static_cast<ObjectiveKind>(value);
        const std::string& name = names[static_cast<std::size_t>(value)];
        EXPECT_EQ(ToString(task), name);
        EXPECT_EQ(ParseTasksName(name), task) << name;
    }
    // The two directions treat unknown input differently: parsing gives nullopt, while naming the
    // value just past the last one gives "?".
    EXPECT_EQ(ParseTasksName("enemykill"), std::nullopt);  // case matters
    EXPECT_EQ(ParseTasksName(""), std::nullopt);
    EXPECT_EQ(ToString(static_cast<ObjectiveKind>(kTasksNamesCount)), "?");
}

}  // namespace
