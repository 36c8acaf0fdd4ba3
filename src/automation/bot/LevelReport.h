#pragma once
// One level run of the autopilot as its report prints it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace fo::automation {

struct LevelReport {
    int level = 0;
    std::string difficulty;
    std::string outcome = "unfinished";  // complete, failed, unfinished (out of time)
    double seconds = 0.0;  // real time from the briefing's OK to the end, ads included
    int stars = 0;
    int coins = 0;  // earned in the run
    int kills = 0;
    int deaths = 0;
    int shots = 0;
    int hits = 0;
    float healthLost = 0.0f;
    std::vector<bool> objectives;  // each objective done at the end

    nlohmann::json ToJson() const;
    std::string ToLine() const;
};

}  // namespace fo::automation
