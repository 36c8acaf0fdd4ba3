#include "core/HudFeedbackSettings.h"

#include "core/ContentReader.h"

#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;

namespace {

// A number field that must be above `least` (or at least it, when `inclusive`).
bool Number(ContentReader& r, const json& object, std::string_view path, std::string_view key,
            float least, bool inclusive, float& out) {
    const json* field = r.Field(object, path, key);
    const std::string at = ContentReader::Member(path, key);
    if (!field || !r.Float(*field, at, out)) {
        return false;
    }
    if (inclusive ? !(out >= least) : !(out > least)) {
        return r.Fail(at, std::string("must be ") + (inclusive ? "at least " : "above ") +
                              std::to_string(static_cast<int>(least)));
    }
    return true;
}

}  // namespace

bool ReadHudFeedbackSettings(ContentReader& r, const json& value, std::string_view path,
                             HudFeedbackSettings& out) {
    if (!r.Object(value, path,
                  {"flashFullDamage", "flashLeast", "flashSeconds", "directionSeconds",
                   "hitMarkerSeconds", "lowHealthBelow", "lowHealthBeepSeconds", "radarRange",
                   "markLastEnemies", "lastEnemiesAtMost", "lastEnemyUnseenSeconds"})) {
        return false;
    }
    HudFeedbackSettings s;
    if (!Number(r, value, path, "flashFullDamage", 0.0f, false, s.flashFullDamage) ||
        !Number(r, value, path, "flashLeast", 0.0f, true, s.flashLeast) ||
        !Number(r, value, path, "flashSeconds", 0.0f, false, s.flashSeconds) ||
        !Number(r, value, path, "directionSeconds", 0.0f, false, s.directionSeconds) ||
        !Number(r, value, path, "hitMarkerSeconds", 0.0f, false, s.hitMarkerSeconds) ||
        !Number(r, value, path, "lowHealthBelow", 0.0f, false, s.lowHealthBelow) ||
        !Number(r, value, path, "lowHealthBeepSeconds", 0.0f, false, s.lowHealthBeepSeconds) ||
        !Number(r, value, path, "radarRange", 0.0f, false, s.radarRange) ||
        !Number(r, value, path, "lastEnemyUnseenSeconds", 0.0f, true, s.lastEnemyUnseenSeconds)) {
        return false;
    }
    if (s.flashLeast > 1.0f) {
        return r.Fail(ContentReader::Member(path, "flashLeast"), "must be at most 1");
    }
    const json* mark = r.Field(value, path, "markLastEnemies");
    if (!mark ||
        !r.Bool(*mark, ContentReader::Member(path, "markLastEnemies"), s.markLastEnemies)) {
        return false;
    }
    const json* most = r.Field(value, path, "lastEnemiesAtMost");
    const std::string mostPath = ContentReader::Member(path, "lastEnemiesAtMost");
    if (!most || !r.Int(*most, mostPath, s.lastEnemiesAtMost)) {
        return false;
    }
    if (s.lastEnemiesAtMost < 1) {
        return r.Fail(mostPath, "must be at least 1");
    }
    out = s;
    return true;
}
