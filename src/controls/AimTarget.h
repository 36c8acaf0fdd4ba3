#pragma once
// What automatic fire does with the thing under the crosshair. The player's aim ray reports
// its hit every physics step; the verdict follows the fire-mode rules:
//   no hit                                   -> Unchanged (a burst already going on goes on)
//   a layer other than 0, 13 or 24           -> StopFire
//   on those layers, in the order below:
//     a soldier, or a body part leading to one: a friendly (faction 1), enabled soldier
//       -> Unchanged; any other faction, or a disabled soldier -> Fire (a body part
//       placed without a soldier is an enemy's hit zone: Fire)
//     an attack helicopter (AttackHelicopterTarget)   -> Fire
//     an explosive object (the barrel)                -> Fire
//     anything else                                   -> StopFire
// The components are looked for on the hit collider's object and its parents, so an aircraft
// or a barrel built from child colliders is a target like a single-collider one.

#include "platform/physics/RaycastHit.h"

#include <optional>

// Marks a component as an attack helicopter for automatic fire. The helicopter's behaviour
// component derives from it next to fo::Component, so the aim check finds it without the
// controls knowing the enemies' code.
class AttackHelicopterTarget {
public:
    virtual ~AttackHelicopterTarget() = default;
};

enum class AimVerdict { Unchanged, Fire, StopFire };

AimVerdict ClassifyAimHit(const std::optional<fo::RaycastHit>& hit);
// As above, with the carried weapon's effective range: a soldier or a barrel farther than that
// is out of reach, and stops fire like a wall would (soldiers see 25 to 45 m; fire from beyond
// would leave them no answer). An attack helicopter stays a target at any distance the aim
// ray reaches: it hovers 35 m off and fires from farther.
AimVerdict ClassifyAimHit(const std::optional<fo::RaycastHit>& hit, float effectiveRange);
