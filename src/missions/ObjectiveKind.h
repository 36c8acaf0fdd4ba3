#pragma once
// The kinds of objective a level can set. The values are saved in the level content, so they
// never change: new kinds go at the end.

#include <cstdint>
#include <optional>
#include <string_view>

enum class ObjectiveKind : std::int32_t {
    Enemykill = 0,        // kill a number of enemies
    HeadShot = 1,         // make a number of head shots
    PlayerHealth = 2,     // keep the player's health at or above a value
    UsedBullet = 3,       // use no more than a number of bullets
    GernadeKill = 4,      // grenade hits on enemies
    BarrelKill = 5,       // explosive-barrel hits on enemies
    DroneKill = 6,        // destroy a number of drones
    HelliKill = 7,        // destroy a number of helicopters
    PickGernade = 8,      // pick up grenades
    PickHealth = 9,       // pick up health items
    Pickweapon = 10,      // pick up a weapon
    PickSecretdocs = 11,  // pick up the secret documents
    HostageRescue = 12,   // rescue the hostage
    DestroyTank = 13,     // destroy the tank
    EscapeOnHeli = 14,    // escape on the helicopter
};

inline constexpr int kObjectiveKindCount = 15;

// The enumerator's own spelling ("Enemykill", ...); "?" for a value outside the list.
std::string_view ToString(ObjectiveKind task);
// The inverse of ToString, for content files; nothing for an unknown name.
std::optional<ObjectiveKind> ParseObjectiveKind(std::string_view name);
