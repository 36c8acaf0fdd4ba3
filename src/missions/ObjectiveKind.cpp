/*
 * Converts objective kinds to names and back through one table, so both directions agree. The
 * names must stay in enumerator order, because a name's position is its value.
 */
#include "missions/ObjectiveKind.h"

#include <array>

namespace {

// Indexed by the enumerator's value.
constexpr std::array<std::string_view, kObjectiveKindCount> kNames = {
    "Enemykill",  "HeadShot",       "PlayerHealth",  "UsedBullet",  "GernadeKill",
    "BarrelKill", "DroneKill",      "HelliKill",     "PickGernade", "PickHealth",
    "Pickweapon", "PickSecretdocs", "HostageRescue", "DestroyTank", "EscapeOnHeli",
};

}  // namespace

std::string_view ToString(ObjectiveKind task) {
    const auto value = static_cast<std::int32_t>(task);
    if (value < 0 || value >= kObjectiveKindCount) {
        return "?";
    }
    return kNames[static_cast<std::size_t>(value)];
}

// The match is exact, including case: "HeadShot" sits at index 1 and gives HeadShot, while
// "headshot" gives nothing.
std::optional<ObjectiveKind> ParseObjectiveKind(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<ObjectiveKind>(i);
        }
    }
    return std::nullopt;
}
