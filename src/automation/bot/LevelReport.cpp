/*
 * Writes one finished LevelReport either as a JSON object or as one line of aligned text.
 */
#include "automation/bot/LevelReport.h"

#include <fmt/format.h>

namespace fo::automation {

nlohmann::json LevelReport::ToJson() const {
    return {{"level", level},  {"difficulty", difficulty}, {"outcome", outcome},
            {"time", seconds}, {"stars", stars},           {"coins", coins},
            {"kills", kills},  {"deaths", deaths},         {"shots", shots},
            {"hits", hits},    {"healthLost", healthLost}, {"objectives", objectives}};
}

std::string LevelReport::ToLine() const {
    std::string done;
    for (std::size_t i = 0; i < objectives.size(); ++i) {
        // Objectives count from 1, so {true, false} becomes "1:done 2:open".
        done += fmt::format("{}{}:{}", i == 0 ? "" : " ", i + 1, objectives[i] ? "done" : "open");
    }
    // The widths are minimums: a longer value is printed whole and shifts the columns after it. A
    // run without objectives shows "-".
    return fmt::format(
        "level {:2} {:6} {:10} time {:6.1f} s  stars {}  coins {:4}  kills {:2}  deaths {}  "
        "shots {:4}  hits {:3}  health lost {:5.0f}  objectives {}",
        level, difficulty, outcome, seconds, stars, coins, kills, deaths, shots, hits, healthLost,
        done.empty() ? "-" : done);
}

}  // namespace fo::automation
