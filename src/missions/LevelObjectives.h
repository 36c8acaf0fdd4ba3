#pragma once
// The objectives of one level, in display order (only the first three are shown).

#include "missions/Objective.h"

#include <vector>

struct LevelObjectives {
    int levelNo = 0;  // a label for the editor; no code reads it
    std::vector<Objective> objectiveTasks;
};
