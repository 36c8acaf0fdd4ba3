#pragma once
// The objectives of one level, in display order (only the first three are shown).

#include "missions/Objective.h"

#include <vector>

struct LevelObjectives {
    std::vector<Objective> objectiveTasks;
};
