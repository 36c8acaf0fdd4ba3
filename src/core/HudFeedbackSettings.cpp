/*
 * Reads the feedback object into a HudFeedbackSettings, taking the bounds of each number from
 * kHudFeedbackRanges by the field's own name. Faults are left in the caller's ContentReader, whose
 * error() the caller returns.
 */
#include "core/HudFeedbackSettings.h"

#include "core/ContentReader.h"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>

using nlohmann::json;

namespace {

// A number field within its range of kHudFeedbackRanges.
template <typename T>
bool Number(ContentReader& r, const json& object, std::string_view path, std::string_view key,
            T& out) {
    const json* field = r.Field(object, path, key);
    const std::string at = ContentReader::Member(path, key);
    // The key is looked up in the table as well as in the document, so a new number needs a row in
    // kHudFeedbackRanges. Without a range nothing is read and the result is false.
    const ContentRange* range = FindRange(kHudFeedbackRanges, key);
    // Int and Float take references of different types, so only the branch that fits T may be
    // compiled.
    if constexpr (std::is_same_v<T, int>) {
        return field && range && r.Int(*field, at, out, *range);
    } else {
        return field && range && r.Float(*field, at, out, *range);
    }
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
    // Filled in a local and copied at the end, so a fault leaves `out` unchanged. Each field is
    // required, so the struct's defaults never stand in for a missing one.
    HudFeedbackSettings s;
    if (!Number(r, value, path, "flashFullDamage", s.flashFullDamage) ||
        !Number(r, value, path, "flashLeast", s.flashLeast) ||
        !Number(r, value, path, "flashSeconds", s.flashSeconds) ||
        !Number(r, value, path, "directionSeconds", s.directionSeconds) ||
        !Number(r, value, path, "hitMarkerSeconds", s.hitMarkerSeconds) ||
        !Number(r, value, path, "lowHealthBelow", s.lowHealthBelow) ||
        !Number(r, value, path, "lowHealthBeepSeconds", s.lowHealthBeepSeconds) ||
        !Number(r, value, path, "radarRange", s.radarRange) ||
        !Number(r, value, path, "lastEnemyUnseenSeconds", s.lastEnemyUnseenSeconds)) {
        return false;
    }
    const json* mark = r.Field(value, path, "markLastEnemies");
    if (!mark ||
        !r.Bool(*mark, ContentReader::Member(path, "markLastEnemies"), s.markLastEnemies)) {
        return false;
    }
    if (!Number(r, value, path, "lastEnemiesAtMost", s.lastEnemiesAtMost)) {
        return false;
    }
    out = s;
    return true;
}
