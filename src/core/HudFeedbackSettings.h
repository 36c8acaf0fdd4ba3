#pragma once
// The tunables of the level screen's feedback (the "feedback" object of content/hud.json):
// how a hit flashes the screen's edge and for how long the way to the shooter shows, how
// long a hit mark stays on the crosshair, below which health the warning sounds, how far
// the radar sees, and when the radar gives away the last enemies. Read with the layout;
// a fault names the file and the field.

#include "core/ContentRange.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

class ContentReader;

struct HudFeedbackSettings {
    float flashFullDamage = 40.0f;  // damage of one hit that flashes at full strength
    float flashLeast = 0.2f;        // strength of the faintest flash (any hit shows)
    float flashSeconds = 0.9f;      // a full-strength flash fades out over this time
    float directionSeconds = 1.5f;  // how long the way to the shooter shows after a hit
    float hitMarkerSeconds = 0.35f;
    // Health below this warns; a level that asks to keep health at a value warns below
    // that value instead.
    float lowHealthBelow = 40.0f;
    float lowHealthBeepSeconds = 1.2f;  // the warning sound repeats this often
    float radarRange = 60.0f;           // world units from the player to the radar's edge
    bool markLastEnemies = true;
    int lastEnemiesAtMost = 2;
    float lastEnemyUnseenSeconds = 20.0f;
};

// The range of every feedback number.
inline constexpr ContentField kHudFeedbackRanges[] = {
    {"flashFullDamage", {1, 1000}},      {"flashLeast", {0, 1}},
    {"flashSeconds", {0.05, 10}},        {"directionSeconds", {0.05, 10}},
    {"hitMarkerSeconds", {0.05, 5}},     {"lowHealthBelow", {1, 100}},
    {"lowHealthBeepSeconds", {0.1, 10}}, {"radarRange", {5, 500}},
    {"lastEnemiesAtMost", {1, 30}},      {"lastEnemyUnseenSeconds", {0, 600}},
};

// Reads `value` (the "feedback" object at `path`) into `out`; false with the reader's
// fault set when a field is missing, unknown or out of range.
bool ReadHudFeedbackSettings(ContentReader& reader, const nlohmann::json& value,
                             std::string_view path, HudFeedbackSettings& out);
