#pragma once
// Read-only reference time of each level for the star rating (content/levels.json).

#include <vector>

class LevelReferenceTimes {
public:
    // Seconds, indexed by level number minus 1.
    std::vector<int> levelTimes;
};
