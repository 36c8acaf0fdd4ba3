/*
 * Judges an objective from a table with one row per kind, so the kinds differ in data and not in
 * branching. Evaluate finds the row through RuleOf, lets the row's count function read one
 * counter, takes the target from the record through TargetOf and compares the two as floats. It
 * changes nothing but the record's taskDone.
 */
#include "missions/Objective.h"

#include <array>

namespace {

using C = ObjectiveCounters;
using O = Objective;

// A float holds whole numbers exactly up to 16,777,216, so counts below that compare without
// rounding.
constexpr float Whole(int value) {
    return static_cast<float>(value);
}

// RuleOf indexes this table by the enumerator's value, so the rows must stand in the order of
// ObjectiveKind. A missing last row would still compile and leave a null count function for
// Evaluate to call.
const std::array<ObjectiveRule, kObjectiveKindCount> kRules = {{
    {ObjectiveKind::Enemykill, "targetEnemykilled", &O::killTarget, nullptr,
     [](const C& c) { return Whole(c.enemiesKilled); }},
    {ObjectiveKind::HeadShot, "targetheadShotFire", &O::headShotTarget, nullptr,
     [](const C& c) { return Whole(c.headShots); }},
    {ObjectiveKind::PlayerHealth, "GivenhealthMax", nullptr, &O::healthToKeep,
     [](const C& c) { return c.playerHealth; }},
    {ObjectiveKind::UsedBullet, "GivenBulletsMax", nullptr, &O::bulletLimit,
     [](const C& c) { return Whole(c.bulletsFired); }, true},
    {ObjectiveKind::GernadeKill, "TargetgernadeKill", &O::grenadeHitTarget, nullptr,
     [](const C& c) { return Whole(c.grenadeHits); }},
    {ObjectiveKind::BarrelKill, "TargetBarrelKill", &O::barrelHitTarget, nullptr,
     [](const C& c) { return Whole(c.barrelHits); }},
    {ObjectiveKind::DroneKill, "TargetDroneKill", &O::droneTarget, nullptr,
     [](const C& c) { return Whole(c.dronesDestroyed); }},
    {ObjectiveKind::HelliKill, "TargetHelliKill", &O::helicopterTarget, nullptr,
     [](const C& c) { return Whole(c.helicoptersDestroyed); }},
    {ObjectiveKind::PickGernade, "targetedpickGernade", &O::grenadePickupTarget, nullptr,
     [](const C& c) { return Whole(c.grenadesPicked); }},
    {ObjectiveKind::PickHealth, "targetPickHealth", &O::healthPickupTarget, nullptr,
     [](const C& c) { return Whole(c.healthPicked); }},
    {ObjectiveKind::Pickweapon, "Pickweaponindex", &O::weaponPickupTarget, nullptr,
     [](const C& c) { return Whole(c.weaponsPicked); }},
    {ObjectiveKind::PickSecretdocs, "PickSecretDoxindex", &O::documentTarget, nullptr,
     [](const C& c) { return Whole(c.documentsPicked); }},
    {ObjectiveKind::HostageRescue, "HostagerescueIndex", &O::hostageTarget, nullptr,
     [](const C& c) { return Whole(c.hostagesRescued); }},
    {ObjectiveKind::DestroyTank, "DestroyTank_targtet", &O::tankTarget, nullptr,
     [](const C& c) { return Whole(c.tanksDestroyed); }},
    {ObjectiveKind::EscapeOnHeli, "", nullptr, nullptr,
     [](const C& c) { return Whole(c.helicopterEscapes); }},
}};

// The row's member pointer selects the field of this record; a row with neither pointer falls
// through to the fixed escape target.
float TargetOf(const Objective& objective, const ObjectiveRule& rule) {
    if (rule.wholeTarget) {
        return Whole(objective.*rule.wholeTarget);
    }
    if (rule.numberTarget) {
        return objective.*rule.numberTarget;
    }
    return Whole(Objective::kEscapeTarget);
}

}  // namespace

const ObjectiveRule* RuleOf(ObjectiveKind task) {
    const auto value = static_cast<std::int32_t>(task);
    // The enum can hold any 32-bit value read from content, so the range is checked before
    // indexing.
    if (value < 0 || value >= kObjectiveKindCount) {
        return nullptr;
    }
    return &kRules[static_cast<std::size_t>(value)];
}

void Objective::Evaluate(const ObjectiveCounters& counters) {
    const ObjectiveRule* rule = RuleOf(task);
    if (!rule) {
        return;  // a value outside the list (bad content) keeps the last result
    }
    const float count = rule->count(counters);
    // With a bulletLimit of 30, 30 shots achieve the objective and 31 do not; with a killTarget of
    // 5, 4 kills are too few.
    const float target = TargetOf(*this, *rule);
    // A counter of 0 never achieves an objective, even against a target of 0.
    taskDone = count != 0.0f && (rule->limit ? target >= count : count >= target);
}
