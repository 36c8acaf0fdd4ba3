#pragma once
// How well the autopilot plays: a player's limits as settings (content/bot.json, one entry
// per profile: "average", "good"). Read with the ranges below; a fault names the file and
// the field.

#include "core/ContentRange.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct BotProfile {
    float reactionSeconds = 0.25f;        // an enemy in view this long before the bot acts
    float aimErrorDegrees = 2.0f;         // the widest miss of the first aim at a target
    float turnDegreesPerSecond = 240.0f;  // how fast the thumb turns the view
    float healBelow = 45.0f;              // hit points under which it heals with a box
    float coverBelow = 30.0f;             // hit points under which it backs off out of sight
    float engageDistance = 28.0f;         // walks nearer than this before it fights
};

inline constexpr ContentField kBotProfileRanges[] = {
    {"reactionSeconds", {0, 2}}, {"aimErrorDegrees", {0, 30}}, {"turnDegreesPerSecond", {10, 2000}},
    {"healBelow", {0, 100}},     {"coverBelow", {0, 100}},     {"engageDistance", {2, 200}},
};

inline constexpr const char* kBotFile = "bot.json";

// The profiles of a parsed bot.json into `out`; the fault (naming `source` and the field), or
// nullopt.
std::optional<std::string> ParseBotProfiles(const nlohmann::json& document, std::string_view source,
                                            std::map<std::string, BotProfile>& out);

// Every profile of content/bot.json under `contentDir`, or nullopt with `error` naming the
// file and the field.
std::optional<std::map<std::string, BotProfile>> LoadBotProfiles(
    const std::filesystem::path& contentDir, std::string* error);
