#pragma once
// One objective of a level (an editor record): what kind it is, its target, the line the
// level-complete panel shows, and whether the run's counters achieve it.

#include "missions/ObjectiveCounters.h"
#include "missions/ObjectiveKind.h"

#include <string>
#include <string_view>

struct Objective {
    ObjectiveKind task = ObjectiveKind::Enemykill;
    std::string taskText;   // line of the level-complete panel; set from the briefing lines
    bool taskDone = false;  // result of the last Evaluate

    // ---- targets --------------------------------------------------------------------
    int killTarget = 0;
    int headShotTarget = 0;
    float healthToKeep = 0.0f;
    float bulletLimit = 0.0f;  // a limit: at most this many bullets
    int grenadeHitTarget = 0;
    int barrelHitTarget = 0;
    int droneTarget = 0;
    int helicopterTarget = 0;
    int grenadePickupTarget = 0;
    int healthPickupTarget = 0;
    int weaponPickupTarget = 0;
    int documentTarget = 0;
    int hostageTarget = 0;
    int tankTarget = 0;
    // The escape's target is not in the editor data: it is always 0.
    static constexpr int kEscapeTarget = 0;

    // Recomputes taskDone from the counters. A counter still at 0 never achieves anything,
    // whatever the target. A task value outside the list leaves taskDone as it was.
    void Evaluate(const ObjectiveCounters& counters);
};

// How one kind of objective is judged: the content field that holds its target (none for
// the escape, whose target is always 0), the record member that target fills, and the
// counter it is compared with. The one place that ties a kind to its target and counter.
struct ObjectiveRule {
    ObjectiveKind task;
    std::string_view targetField;  // empty: the kind has no target in the content
    int Objective::*wholeTarget = nullptr;
    float Objective::*numberTarget = nullptr;
    float (*count)(const ObjectiveCounters&) = nullptr;
    bool limit = false;  // the count must stay at or below the target instead of reaching it
};

// The rule of `task`, or null for a value outside the list (bad content).
const ObjectiveRule* RuleOf(ObjectiveKind task);
